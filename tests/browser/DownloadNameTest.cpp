// The name a download is offered under, whatever name the site gives it.
#include <gtest/gtest.h>

#include "DownloadSaver.h"

namespace kavlora {
namespace {

TEST(DownloadNameTest, APlainFileNameWithoutPathHiddenDotOrControlCharacter) {
    const struct {
        const char* suggested;
        const char* offered;
    } cases[] = {
        {"rapor.pdf", "rapor.pdf"},
        {"Reçete Listesi.pdf", "Reçete Listesi.pdf"},
        {"../../.profile", "profile"},
        {"..\\..\\.bashrc", "bashrc"},
        {"...gizli.txt", "gizli.txt"},
        {"rapor\x1b[2J.pdf", "rapor[2J.pdf"},
        {"  boşluklu.txt  ", "boşluklu.txt"},
        {"..", "indirilen-dosya"},
        {"", "indirilen-dosya"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainDownloadName(QString::fromUtf8(c.suggested)).toStdString(), c.offered) << c.suggested;
    }
}

}  // namespace
}  // namespace kavlora
