// The view's modules are checked before they are loaded. Copies of the built
// modules, damaged as files get damaged (cut short, a header overwritten,
// emptied, replaced by other bytes), are refused with what is wrong and never
// reach the dynamic loader, which stops the whole program on a file cut
// short. The program goes on: the update check ends in its communication
// error, and printing says why it is not available.

#include "app.h"
#include "built_modules.h"
#include "check_for_updates_dialog.h"
#include "log_window.h"
#include "module_file.h"
#include "qt_modules.h"
#include "qt_network.h"
#include "qt_platform.h"
#include "control_panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <link.h>
#include <ostream>
#include <unistd.h>

// The message boxes' texts in failure messages read as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using kit::qt::ModuleFolder;
using kit::qt::NetModuleFile;
using kit::qt::PrintModuleFile;

QByteArray builtModule(const char *file)
{
    QFile f(QDir(QStringLiteral(VELLARY_MODULE_DIR)).filePath(QLatin1String(file)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The bytes with a field of the ELF header set to a value.
template <class T>
QByteArray withField(QByteArray bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

ElfW(Half) machineOf(const QByteArray &bytes)
{
    ElfW(Half) machine = 0;
    std::memcpy(&machine, bytes.constData() + offsetof(ElfW(Ehdr), e_machine), sizeof machine);
    return machine;
}

// The number of files the process has open.
int openFiles() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

// A module's bytes as they are after the damage.
using Damage = std::function<QByteArray(const QByteArray &)>;

// The headers whole, the segments cut off: the loader would map them past
// the end of the file.
QByteArray cutInsideTheSegments(const QByteArray &bytes) { return bytes.left(4096); }

struct DamageCase
{
    const char *name;
    Damage damage;
    // What the reason says after the file's name; empty for a module that
    // loads.
    const char *fault;
};

const DamageCase Damages[] = {
    {"Good", [](const QByteArray &b) { return b; }, ""},
    // Where the cut falls depends on the build: in the loaded part or in the
    // debugging sections after it.
    {"CutAtHalf", [](const QByteArray &b) { return b.left(b.size() / 2); }, "is damaged: "},
    {"CutInsideTheSegments", cutInsideTheSegments, "is damaged: a segment reaches past its end"},
    {"CutInsideTheProgramHeaders", [](const QByteArray &b) { return b.left(sizeof(ElfW(Ehdr)) + 8); },
     "is damaged: its program headers reach past its end"},
    {"CutInsideTheElfHeader", [](const QByteArray &b) { return b.left(40); },
     "is damaged: it ends inside its ELF header"},
    {"SectionTablePastTheEnd",
     [](const QByteArray &b) { return withField(b, offsetof(ElfW(Ehdr), e_shoff), ElfW(Off)(b.size())); },
     "is damaged: its section headers reach past its end"},
    {"Empty", [](const QByteArray &) { return QByteArray(); }, "is empty"},
    {"NotALibrary", [](const QByteArray &) { return QByteArray("not a library\n"); }, "is not a program library"},
    {"ForAnotherProcessor",
     [](const QByteArray &b) {
         const ElfW(Half) other = machineOf(b) == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
         return withField(b, offsetof(ElfW(Ehdr), e_machine), other);
     },
     "is built for another processor"},
};

class DamagedModule : public ::testing::TestWithParam<DamageCase>
{};

TEST_P(DamagedModule, IsRefusedWithWhatIsWrong)
{
    const DamageCase &c = GetParam();
    for (const char *file : {NetModuleFile, PrintModuleFile}) {
        SCOPED_TRACE(file);
        QTemporaryDir folder;
        const QString path = folder.filePath(QLatin1String(file));
        writeFile(path, c.damage(builtModule(file)));
        const ModuleFolder modules(folder.path());
        QString error;
        const void *table = std::strcmp(file, NetModuleFile) == 0 ? static_cast<const void *>(modules.net(&error))
                                                                  : static_cast<const void *>(modules.print(&error));
        if (*c.fault == 0) {
            EXPECT_NE(table, nullptr) << error.toStdString();
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_EQ(table, nullptr);
            const QString expected = QLatin1Char('"') + path + QStringLiteral("\" ") + QLatin1String(c.fault);
            EXPECT_TRUE(error.startsWith(expected)) << error.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedModule, ::testing::ValuesIn(Damages),
                         [](const auto &c) { return std::string(c.param.name); });

// The read calls this thread has made so far, as the kernel counts them; -1
// where the kernel does not count them.
long long readCalls()
{
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[1024] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    const char *count = n > 0 ? std::strstr(text, "syscr: ") : nullptr;
    return count ? std::atoll(count + std::strlen("syscr: ")) : -1;
}

// A module in a sparse file of several gibibytes (no disk is used), whose
// header claims a table that reaches far into the file: the part past the
// module's own bytes reads as zeros.
constexpr off_t HugeFileSize = off_t(4) << 30;
constexpr off_t TableOffset = off_t(1) << 30;

// Extended numbering: a section count too large for the header's field is
// the first section's size.
void claimSections(int fd, ElfW(Ehdr) & header, ElfW(Xword) count)
{
    header.e_shoff = TableOffset;
    header.e_shnum = 0;
    ElfW(Shdr) first{};
    first.sh_size = count;
    ASSERT_EQ(::pwrite(fd, &first, sizeof first, TableOffset), ssize_t(sizeof first));
}

struct HugeTableCase
{
    const char *name;
    // Changes the header, and what it points to, in the open file.
    std::function<void(int fd, ElfW(Ehdr) & header)> claim;
    // What the check says after the file's name; empty for a module it
    // passes.
    const char *fault;
};

const HugeTableCase HugeTables[] = {
    {"SectionsUpToTheFilesEnd",
     [](int fd, ElfW(Ehdr) & h) { claimSections(fd, h, (HugeFileSize - TableOffset) / sizeof(ElfW(Shdr))); },
     "is damaged: it has too many sections"},
    {"SectionsOneTooMany", [](int fd, ElfW(Ehdr) & h) { claimSections(fd, h, 65536); },
     "is damaged: it has too many sections"},
    // The most a module may have, read at once.
    {"SectionsAtTheMost", [](int fd, ElfW(Ehdr) & h) { claimSections(fd, h, 65535); }, ""},
    {"ProgramHeadersOfTheLargestCount",
     [](int, ElfW(Ehdr) & h) {
         h.e_phoff = TableOffset;
         h.e_phnum = 0xffff;
     },
     "is damaged: it has too many program headers"},
};

class HugeTable : public ::testing::TestWithParam<HugeTableCase>
{};

// Whatever count the header claims, the check makes a handful of reads: a
// count beyond any library's is refused before its table is read, and a
// table is read at once, not an entry at a time (which took most of a
// minute on a file of 8 GiB).
TEST_P(HugeTable, IsCheckedInAFewReads)
{
    const HugeTableCase &c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QLatin1String(NetModuleFile));
    writeFile(path, builtModule(NetModuleFile));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ElfW(Ehdr) header{};
    ASSERT_EQ(::pread(fd, &header, sizeof header, 0), ssize_t(sizeof header));
    c.claim(fd, header);
    ASSERT_EQ(::pwrite(fd, &header, sizeof header, 0), ssize_t(sizeof header));
    ASSERT_EQ(::ftruncate(fd, HugeFileSize), 0);

    const long long before = readCalls();
    if (before < 0) {
        ::close(fd);
        GTEST_SKIP() << "this kernel does not count a thread's reads";
    }
    const QString fault = kit::qt::libraryFault(fd);
    // One of them is the count's own read before the check.
    const long long reads = readCalls() - before - 1;
    ::close(fd);
    EXPECT_EQ(fault, QString::fromLatin1(c.fault));
    EXPECT_LE(reads, 4) << "the ELF header, the first section and the two tables";
}

INSTANTIATE_TEST_SUITE_P(Cases, HugeTable, ::testing::ValuesIn(HugeTables),
                         [](const auto &c) { return std::string(c.param.name); });

// A module is loaded through its open file, and that file stays open: the
// loader knows the module by the file's name in /proc/self/fd from then on.
// The same module asked for again, by any folder object of the same path, is
// found loaded: no file more is kept open, and the other module of the
// folder is never mistaken for it.
TEST(ModuleFiles, EachLoadsOnceAndIsFoundAgain)
{
    QTemporaryDir folder;
    for (const char *file : {NetModuleFile, PrintModuleFile})
        writeFile(folder.filePath(QLatin1String(file)), builtModule(file));
    QString error;
    const ModuleFolder modules(folder.path());
    const kit::qt::NetModule *net = modules.net(&error);
    ASSERT_NE(net, nullptr) << error.toStdString();
    const kit::qt::PrintModule *print = modules.print(&error);
    ASSERT_NE(print, nullptr) << error.toStdString();
    const int open = openFiles();
    for (int i = 0; i < 10; ++i) {
        const ModuleFolder again(folder.path());
        EXPECT_EQ(again.net(&error), net);
        EXPECT_EQ(again.print(&error), print);
    }
    EXPECT_EQ(openFiles(), open);
}

// Answers each message box that comes up while it lives, and keeps its text.
class MessageBoxes
{
public:
    MessageBoxes()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    QTimer timer_;
};

// The application on a folder of modules, one of them damaged or missing.
struct LaunchedWithModules
{
    // Without a damage the file is left out.
    LaunchedWithModules(const char *file, const Damage &damage)
    {
        for (const char *each : {NetModuleFile, PrintModuleFile})
            if (each != file || damage)
                writeFile(modulePath(each), each == file ? damage(builtModule(each)) : builtModule(each));
        prefs = preferencesFolder();
        QFile settings(QDir(prefs).filePath(QStringLiteral("vellary.txt")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("#MyProject Report\n#UseBreak False\n");
        settings.close();
        QFile projects(QDir(prefs).filePath(QStringLiteral("vellaryprojects.txt")));
        EXPECT_TRUE(projects.open(QIODevice::WriteOnly | QIODevice::Truncate));
        projects.write("Report\n");
        projects.close();
        app = std::make_unique<vellary::App>(platform);
        app->launch();
    }
    ~LaunchedWithModules()
    {
        app.reset();
        QDir(prefs).removeRecursively();
    }
    static QString preferencesFolder()
    {
        const QString folder = kit::qt::QtPlatform::defaultPreferencesFolder();
        QDir().mkpath(folder);
        return folder;
    }
    QString modulePath(const char *file) const { return modules.filePath(QLatin1String(file)); }

    QTemporaryDir modules;
    kit::qt::QtPlatform platform{ModuleFolder(modules.path())};
    QString prefs;
    std::unique_ptr<vellary::App> app;
};

TEST(DamagedNetModule, UpdateCheckEndsInItsCommunicationErrorAndTheProgramGoesOn)
{
    LaunchedWithModules t(NetModuleFile, cutInsideTheSegments);
    MessageBoxes boxes;
    t.app->controlPanel().userPickMenu(QStringLiteral("checkForUpdates"));
    ASSERT_TRUE(t.app->hasCheckForUpdatesDialog());
    // Runs the update window until it closes.
    t.app->checkForUpdatesDialog().checkForUpdatesButton->userClick();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("There was a communication error with the website. Please try "
                                                      "again later. (Code: %1)")
                                           .arg(kit::qt::QtHTTPSocket::NoModuleError)});
    EXPECT_FALSE(t.app->hasUpdateWindow());
    EXPECT_TRUE(t.app->controlPanel().isShown());
}

// Print Log and Print Help, with the printing module missing or damaged,
// say in a message box that Vellary cannot print and why.
TEST(PrintModuleNotAvailable, PrintingSaysWhy)
{
    struct Case
    {
        const char *name;
        Damage damage;
        const char *fault;
    };
    const Case cases[] = {
        {"missing", nullptr, "is missing"},
        {"cut inside its segments", cutInsideTheSegments, "is damaged: a segment reaches past its end"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaunchedWithModules t(PrintModuleFile, c.damage);
        const QString message = QStringLiteral("Vellary cannot print: \"%1\" %2. Reinstall Vellary to print.")
                                    .arg(t.modulePath(PrintModuleFile), QLatin1String(c.fault));
        MessageBoxes boxes;
        EXPECT_TRUE(t.app->logWindow().printLog()) << "nothing printed";
        t.app->controlPanel().userPickMenu(QStringLiteral("printHelp"));
        EXPECT_EQ(boxes.texts, QStringList({message, message}));
        EXPECT_FALSE(t.app->hasHelpWindow());
        EXPECT_TRUE(t.app->controlPanel().isShown());
    }
}

} // namespace
