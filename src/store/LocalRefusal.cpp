/*
 * Explains why a local database would not open by probing the file system, the codes carried by
 * the error and the first bytes of the file, and returns one message with the step that helps. The
 * checks run from the outside in: folder, file, engine codes, disk, permissions, header. The first
 * match wins, so a later check counts on what the earlier ones ruled out, and moving one can
 * change the advice the user gets.
 */
#include "LocalRefusal.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include <ibase.h>

#include "Conversions.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path) { return "'" + Utf8ToCp1254(path.string()) + "'"; }

/// The on-disk format a header page gives: its type (1 for a header page)
/// and the major version of its format.
struct HeaderPage {
    bool isHeader = false;
    int majorVersion = 0;
};

/// The first page of the file, read as far as its header goes; nothing for
/// a file shorter than that.
std::optional<HeaderPage> ReadHeaderPage(const fs::path& path) {
    // Just long enough to reach the format version in bytes 18 and 19. A file that cannot be
    // opened, or an empty or shorter one, fails the read and gives nothing.
    std::array<unsigned char, 20> bytes{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    // The page's type first; the format's version, little-endian, after the
    // 16 bytes every page starts with and the page size. The top bit marks a
    // Firebird format.
    const int version = bytes[18] | (bytes[19] << 8);
    // For example, bytes 0D 80 make 0x800D, and without the top bit the major version is 13.
    return HeaderPage{bytes[0] == 1, version & 0x7FFF};
}

std::string OwnerOf(const struct stat& info) {
    // An id without an entry in the user or group database gives a null pointer; its number is
    // shown instead.
    const passwd* user = getpwuid(info.st_uid);
    const group* grp = getgrgid(info.st_gid);
    return (user ? std::string(user->pw_name) : std::to_string(info.st_uid)) + ":" +
           (grp ? std::string(grp->gr_name) : std::to_string(info.st_gid));
}

}  // namespace

std::optional<std::string> LocalRefusal(const std::string& name, const DatabaseError& error) {
    // Made absolute first: a bare file name has an empty parent path, which would be taken for a
    // missing folder.
    const fs::path path = fs::absolute(fs::path(name));
    const fs::path folder = path.parent_path();
    std::error_code unreadable;
    if (!fs::is_directory(folder, unreadable))
        return Cp("Veritabanının klasörü yok: ") + Shown(folder) +
               Cp(". Veritabanı bir diskteyse (USB disk) diski takın; yoksa veritabanının yolunu düzeltin.");
    if (!fs::exists(path, unreadable))
        return Cp("Veritabanı dosyası yok: ") + Shown(path) +
               Cp(". Yolunu düzeltin ya da yeni bir veritabanı oluşturun: kavlora-createdb ") + Shown(path);
    if (fs::is_directory(path, unreadable))
        return Cp("Veritabanının yolu bir klasörü gösteriyor: ") + Shown(path) +
               Cp(". Yolun sonuna veritabanı dosyasının adını ekleyin (ECZANE_AKTARIM.FDB).");
    if (error.carries(isc_shutdown) || error.carries(isc_shutinprog))
        return Cp("Veritabanı bakım için kapatılmış (gfix -shut). Bakım bitince bayiniz açsın (gfix -online), "
                  "sonra Kavlora'yı yeniden başlatın.");
    if (error.carries(isc_already_opened))
        return Cp("Veritabanını başka kipte çalışan bir Firebird sunucusu (ya da programı) açık tutuyor. "
                  "Kavlora'yı o sunucu üzerinden bağlayın (ayarlarda Database=2 ve Servername=localhost), "
                  "ya da sunucuyu SuperClassic kipinde, Kavlora'nın kilit klasörüyle çalıştırın.");
    // Must come before the permission check: on a read-only mount asking for write access fails
    // too, and the user would be told to change the file's mode, which cannot help there. When
    // statvfs itself fails, this check is passed over.
    struct statvfs disk {};
    if (statvfs(path.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return Cp("Veritabanının diski salt okunur bağlanmış: ") + Shown(folder) +
               Cp(". Diski yazılabilir bağlatın (yönetici), sonra Kavlora'yı yeniden başlatın.");
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && access(path.c_str(), R_OK | W_OK) != 0) {
        // The owner can change the mode without help; anyone else needs an administrator, so that
        // message also shows who owns the file now.
        if (info.st_uid == geteuid())
            return Cp("Veritabanı dosyası salt okunur: ") + Shown(path) + Cp(". Yazılabilir yapın: chmod u+w ") +
                   Shown(path);
        return Cp("Veritabanı dosyasını bu kullanıcı okuyup yazamıyor: ") + Shown(path) + " (" + OwnerOf(info) +
               Cp("). Yönetici dosyayı veritabanı kullanıcılarının grubuna versin: sudo chgrp kavlora ") +
               Shown(path) + "; sudo chmod 660 " + Shown(path);
    }
    const std::optional<HeaderPage> header = ReadHeaderPage(path);
    if (!header || !header->isHeader)
        return Cp("Dosya bir Firebird veritabanı değil ya da bozuk (boş ya da yarım kalmış): ") + Shown(path) +
               Cp(". Son yedekten geri yükleyin ya da bayinize danışın.");
    // Version 11 is refused here and 12 passes. A version of 0 tells nothing about age and is left
    // unexplained.
    if (header->majorVersion > 0 && header->majorVersion < 12)
        return Cp("Veritabanı eski bir Firebird sürümünün biçiminde (ODS ") + std::to_string(header->majorVersion) +
               Cp("). Bayiniz onu eski sürümle yedekleyip bu sürümde geri yüklesin: gbak -b ESKİ.FDB YEDEK.FBK; "
                  "gbak -c YEDEK.FBK ") +
               Shown(path);
    return std::nullopt;
}

}  // namespace kavlora
