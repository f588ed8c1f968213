#pragma once
// The parts of the Qt view that the launch does not need live in shared
// modules of their own and are loaded the first time they are used: the HTTP
// client of the update check (QtNetwork, which brings Kerberos, GSSAPI and
// proxy detection) and printing (QtPrintSupport). The program itself never
// links those libraries, so a launch never loads them.
//
// The modules lie in one folder fixed relative to the program: lib/vellary
// beside the bin folder that holds it once installed, and the same layout in
// the build folder. Neither the environment nor the working folder is
// searched. A module's file is checked before it is loaded (module_file.h).
// A module that is missing, damaged or of another build leaves its feature
// failing as it fails without its service, and the program goes on: the
// update check ends with a communication error, and printing tells why it is
// not available.

#include <QString>

class QWidget;

namespace kit {
class PageGraphics;
}

namespace kit::qt {

class HttpTransfer;

// Each module exports one C function that gives its table of entry points.
// The table begins with the version of this interface, so that a module of
// another build is refused instead of called; it goes up whenever an entry
// point or an interface the modules implement (PageGraphics) changes.
constexpr int ModuleInterfaceVersion = 2;

struct NetModule
{
    int version;
    // A new HTTP transfer whose whole request ends after timeLimitMs.
    HttpTransfer *(*newTransfer)(int timeLimitMs);
};

struct PrintModule
{
    int version;
    // See startPrintJob() in qt_printing.h.
    PageGraphics *(*startPrintJob)(bool landscape, const QString &pdfPath, QWidget *parent);
};

constexpr char NetModuleFile[] = "vellary-net.so";
constexpr char NetModuleEntry[] = "vellary_net_module";
constexpr char PrintModuleFile[] = "vellary-print.so";
constexpr char PrintModuleEntry[] = "vellary_print_module";

class ModuleFolder
{
public:
    explicit ModuleFolder(QString path = besideProgram()) : path_(std::move(path)) {}

    // lib/vellary in the parent of the program's folder.
    static QString besideProgram();
    const QString &path() const { return path_; }

    // The module's entry table, the module loaded if it is not yet; nothing,
    // with the reason in *error, when it cannot be had. A loaded module stays
    // loaded for the life of the program.
    const NetModule *net(QString *error) const;
    const PrintModule *print(QString *error) const;

private:
    template <class Table>
    const Table *table(const char *file, const char *entry, QString *error) const;

    QString path_;
};

} // namespace kit::qt
