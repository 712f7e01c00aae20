#include "LocalEngine.h"

#include <fcntl.h>
#include <grp.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "AsciiText.h"
#include "Conversions.h"
#include "DiskRoom.h"
#include "Errors.h"
#include "Messages.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

/// Paths are file-system bytes (UTF-8); messages are code page 1254.
std::string Shown(const fs::path& path) { return Utf8ToCp1254(path.string()); }

/// The running program's file; empty when it cannot be read.
fs::path ProgramFile() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program;
}

std::string GroupName(gid_t gid) {
    const group* entry = getgrgid(gid);
    return entry ? entry->gr_name : std::to_string(gid);
}

std::string UserName() {
    const passwd* entry = getpwuid(geteuid());
    return entry ? entry->pw_name : std::to_string(geteuid());
}

[[noreturn]] void LockFolderError(const fs::path& folder, const std::string& reason) {
    throw DatabaseError(Cp("Veritabanı kilit klasörü kullanılamıyor: ") + Shown(folder) + "\r" + reason);
}

gid_t GroupOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_gid : 0;
}

/// A group the users of a database can share: not root's, not the Firebird
/// server's (its members may open the server's security database), not a
/// user's own private group.
bool IsSharedGroup(gid_t gid) {
    const group* entry = getgrgid(gid);
    if (gid == 0 || !entry || std::strcmp(entry->gr_name, "firebird") == 0) return false;
    const passwd* sameName = getpwnam(entry->gr_name);
    return !sameName || sameName->pw_gid != gid;
}

/// The one step that lets this user share the database folder: joining its
/// group, when that is a group to share; else a folder of such a group.
std::string FolderAdvice(const fs::path& databaseFolder) {
    const gid_t gid = GroupOf(databaseFolder);
    if (IsSharedGroup(gid))
        return Cp("Kullanıcıyı veritabanı klasörünün grubuna ekleyin: sudo adduser ") + UserName() + " " +
               GroupName(gid) + Cp(" ve oturumu kapatıp yeniden açın.");
    return Cp("Veritabanı klasörü kullanıcıların paylaştığı bir grubun değil. Yöneticiden klasörü kavlora grubuna vermesini "
              "isteyin: sudo chgrp kavlora '") +
           Shown(databaseFolder) + "'; sudo chmod 3770 '" + Shown(databaseFolder) + "'";
}

/// Who left a file that no user of the database can be asked to share: root's
/// engine (which gives its files to the firebird account) or a Firebird
/// server, or an account this computer does not have (a folder brought from
/// another computer). Empty when a user of this computer owns it.
std::string LeftByNoUserHere(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    const passwd* owner = getpwuid(info.st_uid);
    if (info.st_uid == 0 || (owner && std::strcmp(owner->pw_name, "firebird") == 0))
        return Cp("yönetici ya da bir Firebird sunucusu");
    if (!owner) return Cp("bu bilgisayarda olmayan bir hesap (") + std::to_string(info.st_uid) + ")";
    return {};
}

/// What this user lacks in the lock folder, and what to do.
std::string NotOpenToUser(const std::string& what, const fs::path& path, const fs::path& lockFolder) {
    const gid_t gid = GroupOf(path);
    const fs::path databaseFolder = lockFolder.parent_path();
    // Only a group to share is named: never root's, the server's or a user's own.
    const std::string lacks = what + Cp(" bu kullanıcıya açık değil") +
                              (IsSharedGroup(gid) ? Cp(" (grup: ") + GroupName(gid) + ")" : std::string()) + ". ";
    const std::string leftBy = LeftByNoUserHere(path);
    if (leftBy.empty()) return lacks + FolderAdvice(databaseFolder);
    // No group to join.
    return lacks + Cp("Onu ") + leftBy + Cp(" bırakmış. Veritabanı başka bir programda "
                      "açıkken Kavlora kilit klasörünü yenileyemez: veritabanını kullanan bütün programları "
                      "kapatıp Kavlora'yı yeniden başlatın; olmazsa yönetici, programlar kapalıyken, kilit "
                      "klasörünü silsin: sudo rm -r '") +
           Shown(lockFolder) + "'";
}

/// Root's engine gives the lock files it makes to the firebird account, which
/// no user of a shared database may open (nor should join).
void RefuseAdministratorOnSharedFolder(const fs::path& lockFolder) {
    if (geteuid() != 0 || !IsSharedGroup(GroupOf(lockFolder.parent_path()))) return;
    LockFolderError(lockFolder,
                    Cp("Paylaşılan bir veritabanı yönetici (root) hesabıyla açılmaz: kilit dosyaları diğer "
                       "kullanıcılara kapanırdı. Programı veritabanını kullanan bir kullanıcı olarak "
                       "çalıştırın, örneğin: sudo -u KULLANICI ") +
                        Shown(ProgramFile().filename()) + " ...");
}

/// Makes the folder so that the database folder's group shares it: the
/// set-group-id bit gives every lock file that group. Whether it was made now.
bool MakeLockFolder(const fs::path& folder) {
    if (mkdir(folder.c_str(), 02770) != 0) {
        if (errno == EEXIST) return false;
        // The system's text comes in the locale's UTF-8; messages are code page 1254.
        LockFolderError(folder, Utf8ToCp1254(std::strerror(errno)));
    }
    struct stat parent {};
    if (stat(folder.parent_path().c_str(), &parent) == 0) {
        // A user may give a folder only to a group of their own; else it
        // keeps the user's group.
        [[maybe_unused]] const int given = chown(folder.c_str(), static_cast<uid_t>(-1), parent.st_gid);
    }
    chmod(folder.c_str(), 02770);  // mkdir's mode passed through the umask
    return true;
}

/// A database folder that others may write but of no group the users share:
/// the lock folder just made has this user's group (or the folder's, which
/// nobody should join), and the next user cannot open it. Said once, when it
/// is made; the work goes on. A folder only its owner may write has no
/// other user to warn about.
void WarnWhenOthersCannotShare(const fs::path& lockFolder) {
    const fs::path databaseFolder = lockFolder.parent_path();
    struct stat info {};
    if (stat(databaseFolder.c_str(), &info) != 0 || !(info.st_mode & (S_IWOTH | S_IWGRP)) ||
        IsSharedGroup(info.st_gid))
        return;
    ShowMessageBox({Cp("Uyarı"),
                    Cp("Kilit klasörü ") + Shown(lockFolder) +
                        Cp(" kullanıcıların paylaştığı bir gruba verilemedi; başka kullanıcılar veritabanını "
                           "açamayacak.\r") +
                        FolderAdvice(databaseFolder)});
}

/// The lock folder itself, or the first file in it, that this user may not
/// open; nothing when all are open to the user.
std::optional<fs::path> FirstClosed(const fs::path& folder) {
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return folder;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // A table the last process of a database removed as it left, after
        // the folder was read, is closed to nobody.
        if (access(entry.path().c_str(), R_OK | W_OK) != 0 && errno != ENOENT) return entry.path();
    }
    return std::nullopt;
}

/// A lock folder that root's engine (or an old server) filled with files of
/// its own group is of no use to anybody else, yet no process may lose the
/// lock table it shares. While the database file is held exclusively (the
/// engine holds a shared lock on it for as long as it has it open, and opens
/// it before its lock table) no process can be using the folder, so its files
/// are removed, which the folder's group may do: the database folder's sticky
/// bit lets only the lock folder's owner rename it, but the lock folder has
/// none, as every user's engine removes the tables it leaves last. Whether
/// that was done.
bool ClearStaleLockFolder(const fs::path& folder, const fs::path& database) {
    const int fd = open(database.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (held) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            std::error_code unremovable;  // what stays is named by the check that follows
            fs::remove_all(entry.path(), unremovable);
        }
    }
    close(fd);  // ends the exclusive hold
    return held;
}

/// The engine meets every other process in the lock folder; a file there that
/// this user may not open stops it with a bare "Permission denied". One left
/// by root, a server or an account this computer lacks, while nobody has the
/// database open, is cleared; otherwise say who owns it and what to do.
void CheckLockFolder(const fs::path& folder, const fs::path& database) {
    std::optional<fs::path> closed = FirstClosed(folder);
    if (!closed) return;
    if (!LeftByNoUserHere(*closed).empty() && folder == fs::path(LockFolderFor(database)) &&
        ClearStaleLockFolder(folder, database))
        closed = FirstClosed(folder);
    if (!closed) return;
    const std::string what = *closed == folder ? Cp("Klasör") : Cp("Kilit dosyası ") + Shown(closed->filename());
    LockFolderError(folder, NotOpenToUser(what, *closed, folder));
}

fs::path ProgramFolder() { return ProgramFile().parent_path(); }

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void RefuseReplacedLockFolder(const std::string& folder, const FileIdentity& attached) {
    if (IdentityOf(folder) == attached) return;
    throw DatabaseError(Cp("Veritabanı kilit klasörü Kavlora açıkken değiştirildi ya da silindi: ") + Shown(folder) +
                        Cp("\rİki kilit tablosu veritabanını bozar; Kavlora bu veritabanına yazmıyor. Veritabanını "
                           "kullanan bütün programları kapatıp Kavlora'yı yeniden başlatın."));
}

void KeepEngineLocale() {
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const bool asciiCasePairs = std::toupper('i') == 'I' && std::tolower('I') == 'i';
    if ((!utf8 || !asciiCasePairs) && !std::setlocale(LC_CTYPE, "C.UTF-8"))
        throw DatabaseError(Cp("Firebird için C.UTF-8 karakter sınıfları kurulamadı (LC_CTYPE)."));
    if (std::strcmp(localeconv()->decimal_point, ".") != 0) std::setlocale(LC_NUMERIC, "C");
}

bool IsLocalDatabaseName(const std::string& name) {
    const auto colon = name.find(':');
    if (colon == std::string::npos) return true;
    const bool driveLetter = colon == 1 && IsAsciiLetter(name[0]);
    return driveLetter || name.find('/') < colon || name.find('\\') < colon;
}

std::string KavloraFirebirdRoot() {
    return (ProgramFolder().parent_path() / "lib" / "kavlora" / "firebird").string();
}

std::string LockFolderFor(const std::string& databasePath) {
    // The file's real folder, links resolved: a second lock folder beside a
    // link would give two engines two lock tables over one file, and each
    // would write it blind.
    std::error_code error;
    fs::path database = fs::weakly_canonical(fs::absolute(fs::path(databasePath)), error);
    if (error) database = fs::absolute(fs::path(databasePath));
    return (database.parent_path() / ".firebird-lock").string();
}

void PrepareDatabaseClient(const std::string& databaseName) {
    KeepEngineLocale();
    static bool clientConfigured = false;
    if (!clientConfigured) {
        const fs::path root = KavloraFirebirdRoot();
        if (!fs::exists(root / "firebird.conf"))
            throw DatabaseError(Cp("Kavlora'nın Firebird ayar klasörü bulunamadı: ") + Shown(root));
        setenv("FIREBIRD", root.c_str(), 1);
        clientConfigured = true;
    }
    if (!IsLocalDatabaseName(databaseName)) return;
    // The engine reads the lock folder once per process, at its first call
    // that needs any of its folders; a folder named by the environment is the
    // user's choice and is kept.
    const char* chosen = std::getenv("FIREBIRD_LOCK");
    const fs::path folder = chosen && *chosen ? fs::path(chosen) : fs::path(LockFolderFor(databaseName));
    if (!fs::is_directory(folder.parent_path())) return;  // the engine names the missing path
    RefuseAdministratorOnSharedFolder(folder);
    const bool made = MakeLockFolder(folder);
    setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    CheckLockFolder(folder, databaseName);
    KeepRoomForEngine(fs::path(LockFolderFor(databaseName)).parent_path(), folder);
    if (made) WarnWhenOthersCannotShare(folder);
}

}  // namespace kavlora
