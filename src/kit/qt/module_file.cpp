#include "module_file.h"

#include "text.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kit::qt {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Shdr = ElfW(Shdr);

// The kind of ELF file that this program is: its word size, its byte order
// and its processor.
constexpr unsigned char OwnClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char OwnByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
// On a processor not listed the loader alone judges the machine.
constexpr int OwnMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__powerpc64__)
    EM_PPC64;
#elif defined(__s390x__)
    EM_S390;
#elif defined(__mips__)
    EM_MIPS;
#else
    EM_NONE;
#endif

// The folder of the names of the process's open files.
constexpr char OpenFiles[] = "/proc/self/fd/";

// Reads size bytes at offset: all of them, or false.
bool readAt(int fd, void *to, std::size_t size, std::uint64_t offset)
{
    auto *bytes = static_cast<char *>(to);
    while (size > 0) {
        const ssize_t n = ::pread(fd, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= std::size_t(n);
        offset += std::uint64_t(n);
    }
    return true;
}

// Whether count entries of entrySize bytes from offset on lie within a file
// of fileSize bytes (no sum or product that could overflow).
bool within(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, std::uint64_t fileSize)
{
    return offset <= fileSize && count <= (fileSize - offset) / entrySize;
}

QString damaged(const char *why) { return QStringLiteral("is damaged: ") + QLatin1String(why); }

QString unreadable() { return QStringLiteral("cannot be read"); }

// What is wrong with the ELF header itself.
QString headerFault(const Ehdr &header)
{
    if (header.e_ident[EI_CLASS] != OwnClass)
        return QStringLiteral("is not a %1-bit library").arg(__ELF_NATIVE_CLASS);
    if (header.e_ident[EI_DATA] != OwnByteOrder)
        return QStringLiteral("is for a processor of another byte order");
    if (OwnMachine != EM_NONE && header.e_machine != OwnMachine)
        return QStringLiteral("is built for another processor");
    if (header.e_type != ET_DYN)
        return QStringLiteral("is not a shared library");
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
        return damaged("its ELF version is unknown");
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0)
        return damaged("it has no program headers of this kind");
    if (header.e_shoff != 0 && header.e_shentsize != sizeof(Shdr))
        return damaged("it has no section headers of this kind");
    return {};
}

// The most program headers and sections a module may have: far more than any
// library has (a few dozen of each), and few enough that each table is read
// at once (at most 4096 × 56 bytes and 65535 × 64 bytes, 4 MiB). A damaged
// header may claim a count that fills a file of gibibytes: it is refused
// before anything of its table is read.
constexpr std::uint64_t MaxProgramHeaders = 4096;
constexpr std::uint64_t MaxSections = 65535;

// The count entries of a table at offset, read at once; false when they
// cannot be read.
template <class Entry>
bool readTable(int fd, std::uint64_t offset, std::uint64_t count, std::vector<Entry> &table)
{
    table.resize(count);
    return readAt(fd, table.data(), count * sizeof(Entry), offset);
}

// Whether the program headers, and the part of the file that each segment
// takes, lie within the file.
QString segmentsFault(int fd, const Ehdr &header, std::uint64_t fileSize)
{
    if (!within(header.e_phoff, header.e_phnum, sizeof(Phdr), fileSize))
        return damaged("its program headers reach past its end");
    if (header.e_phnum > MaxProgramHeaders)
        return damaged("it has too many program headers");
    std::vector<Phdr> segments;
    if (!readTable(fd, header.e_phoff, header.e_phnum, segments))
        return unreadable();
    for (const Phdr &segment : segments)
        if (!within(segment.p_offset, segment.p_filesz, 1, fileSize))
            return damaged("a segment reaches past its end");
    return {};
}

// Whether the section headers, and the part of the file that each section
// takes, lie within the file. A file without a section table has nothing to
// check here.
QString sectionsFault(int fd, const Ehdr &header, std::uint64_t fileSize)
{
    if (header.e_shoff == 0)
        return {};
    std::uint64_t count = header.e_shnum;
    if (count == 0) {
        // A table too long for the header's count: the first entry gives it.
        Shdr first{};
        if (!within(header.e_shoff, 1, sizeof first, fileSize))
            return damaged("its section headers reach past its end");
        if (!readAt(fd, &first, sizeof first, header.e_shoff))
            return unreadable();
        count = first.sh_size;
    }
    if (!within(header.e_shoff, count, sizeof(Shdr), fileSize))
        return damaged("its section headers reach past its end");
    if (count > MaxSections)
        return damaged("it has too many sections");
    std::vector<Shdr> sections;
    if (!readTable(fd, header.e_shoff, count, sections))
        return unreadable();
    for (const Shdr &section : sections)
        if (section.sh_type != SHT_NOBITS && !within(section.sh_offset, section.sh_size, 1, fileSize))
            return damaged("a section reaches past its end");
    return {};
}

// The handle of the library already loaded from this file (the same device
// and inode), or nothing. Libraries are loaded through the names of their
// open files, which stay open, so those names are the ones to look at.
void *alreadyLoaded(const struct stat &file)
{
    struct Search
    {
        dev_t device;
        ino_t inode;
        QByteArray name;
    } search{file.st_dev, file.st_ino, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *data) {
            auto &s = *static_cast<Search *>(data);
            struct stat loaded
            {};
            if (info->dlpi_name && std::strncmp(info->dlpi_name, OpenFiles, sizeof OpenFiles - 1) == 0 &&
                ::stat(info->dlpi_name, &loaded) == 0 && loaded.st_dev == s.device && loaded.st_ino == s.inode) {
                s.name = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.name.isEmpty() ? nullptr : ::dlopen(search.name.constData(), RTLD_NOW | RTLD_NOLOAD);
}

} // namespace

QString libraryFault(int fd)
{
    struct stat file
    {};
    if (::fstat(fd, &file) != 0)
        return unreadable();
    const auto fileSize = std::uint64_t(file.st_size);
    if (fileSize == 0)
        return QStringLiteral("is empty");
    Ehdr header{};
    const std::size_t headerBytes = fileSize < sizeof header ? std::size_t(fileSize) : sizeof header;
    if (!readAt(fd, &header, headerBytes, 0))
        return unreadable();
    if (headerBytes < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("is not a program library");
    if (headerBytes < sizeof header)
        return damaged("it ends inside its ELF header");
    if (QString fault = headerFault(header); !fault.isEmpty())
        return fault;
    if (QString fault = segmentsFault(fd, header, fileSize); !fault.isEmpty())
        return fault;
    return sectionsFault(fd, header, fileSize);
}

void *loadLibrary(const QString &path, QString *error)
{
    const QString named = QLatin1Char('"') + path + QLatin1Char('"');
    // Not blocking: a FIFO in the library's place opens at once, and is
    // refused below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        *error = e == ENOENT ? named + QStringLiteral(" is missing")
                             : named + QStringLiteral(" cannot be opened: ") + qt_error_string(e);
        return nullptr;
    }
    struct stat file
    {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(fd);
        *error = named + QStringLiteral(" is not a file");
        return nullptr;
    }
    if (void *handle = alreadyLoaded(file)) {
        ::close(fd);
        error->clear();
        return handle;
    }
    if (const QString fault = libraryFault(fd); !fault.isEmpty()) {
        ::close(fd);
        *error = named + QLatin1Char(' ') + fault;
        return nullptr;
    }
    const QByteArray openName = OpenFiles + QByteArray::number(fd);
    void *handle = ::dlopen(openName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader names the file by the name it was given.
        const char *loaderError = ::dlerror();
        const QString why = QString::fromLocal8Bit(loaderError ? loaderError : "")
                                .replace(QString::fromLatin1(openName + ": "), QString());
        ::close(fd);
        *error = named + QStringLiteral(" cannot be loaded: ") + firstChars(why, 300);
        return nullptr;
    }
    // The file stays open for the life of the program. The loader knows the
    // library by the name of the open file from now on, and gives it to
    // whoever asks for that name again: the name must never come to mean
    // another file.
    error->clear();
    return handle;
}

} // namespace kit::qt
