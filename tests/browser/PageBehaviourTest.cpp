// Captures through what ordinary web applications do: images that are slow
// or never come, boxes of the page's own left open, Post/Redirect/Get,
// links within a page, the page's own confirm, an untrusted certificate and
// an HTTP sign-in, against stand-ins of web applications that behave so.
#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "BrowserFixture.h"
#include "LoopbackServer.h"
#include "PrescriptionBook.h"
#include "QtText.h"
#include "RichTextView.h"
#include "SignInDialog.h"
#include "SiteNames.h"

namespace kavlora::testing {
namespace {

using demo::Prescription;
using demo::SeedPrescriptions;

/// How the stand-in answers a save.
enum class SaveAnswer { Page, SeeOther, Found, SeeOtherToTheFormsAddress };

/// The web application's drug and save pages, served as a site that has
/// images of its own and answers saves in its own way.
class BehavingSite {
public:
    demo::PrescriptionBook book{SeedPrescriptions()};
    SaveAnswer saveAnswer = SaveAnswer::Page;
    bool slowImageOnDrugPage = false;
    bool slowImageOnSavedPage = false;
    std::string savedPageExtra;  ///< markup added to the saved page's body

    BehavingSite() {
        auto& server = web.server;
        server.Get("/resim", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            res.set_content("", "image/png");
        });
        server.Get(demo::site::kDrugInfoPath, [this](const httplib::Request& req, httplib::Response& res) {
            const auto p = book.find(req.get_param_value(demo::site::kNumberField));
            Send(res, demo::DrugInfoPage(*p), slowImageOnDrugPage ? "<img src=\"/resim\">" : "");
        });
        server.Post(demo::site::kSavePath, [this](const httplib::Request& req, httplib::Response& res) {
            last_ = *book.save(req.get_param_value(demo::site::kNumberField), {});
            switch (saveAnswer) {
                case SaveAnswer::Page: return SendSaved(res);
                case SaveAnswer::SeeOther: return res.set_redirect("/kaydedildi", 303);
                case SaveAnswer::Found: return res.set_redirect("/kaydedildi", 302);
                case SaveAnswer::SeeOtherToTheFormsAddress: return res.set_redirect("/form", 303);
            }
        });
        server.Get("/kaydedildi", [this](const httplib::Request&, httplib::Response& res) { SendSaved(res); });
        // A drug page that answered a form, and the saved page later shown at its address.
        server.Post("/form", [this](const httplib::Request&, httplib::Response& res) {
            Send(res, demo::DrugInfoPage(*book.find(SeedPrescriptions()[0].number)), "");
        });
        server.Get("/form", [this](const httplib::Request&, httplib::Response& res) { SendSaved(res); });
        web.start();
    }

    ~BehavingSite() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        web.stop();
    }

    QUrl DrugPage(const Prescription& p) const {
        return QUrl(web.Address(demo::DrugInfoAddress(p.number).c_str()));
    }
    QString Address(const char* path) const { return web.Address(path); }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(web.port()); }

private:
    LoopbackServer web;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    Prescription last_;

    static void Send(httplib::Response& res, demo::HtmlPage page, const std::string& extra) {
        const auto end = page.html.rfind("</body>");
        page.html.insert(end == std::string::npos ? page.html.size() : end, extra);
        res.set_content(demo::EncodedBytes(page), demo::ContentType(page));
    }

    void SendSaved(httplib::Response& res) {
        Send(res, demo::SavedPage(last_, demo::SaveKind::First),
             savedPageExtra + (slowImageOnSavedPage ? "<img src=\"/resim\">" : ""));
    }
};

class PageBehaviourTest : public BrowserFixture {
protected:
    BehavingSite behaving;

    void SetUp() override {
        BrowserFixture::SetUp();
        AlsoApplication(behaving.Host());  // the application's host that behaves as real ones do
    }

    /// Waits until the page shown is the drug page with its save button.
    bool DrugPageShown() {
        return WaitUntil(
            [&] { return Evaluate(Page(), QStringLiteral("!!document.querySelector('input[type=submit]')")).toBool(); });
    }

    /// The barcodes of the stored drug lines, in order.
    std::vector<std::string> StoredBarcodes() {
        std::vector<std::string> barcodes;
        for (Rows rows = Select("SELECT BARKOD FROM RECHAR ORDER BY SIRA"); !rows.query->eof(); rows.query->next())
            barcodes.push_back(rows.query->asText("BARKOD"));
        return barcodes;
    }

    std::vector<std::string> Barcodes(const Prescription& p) {
        std::vector<std::string> barcodes;
        for (const auto& line : p.lines) barcodes.push_back(line.drug.barcode);
        return barcodes;
    }
};

struct SlowImageCase {
    const char* name;
    bool savedPageSlowToo;
    bool waitForTheDrugPageToSettle;
};

void PrintTo(const SlowImageCase& c, std::ostream* os) { *os << c.name; }

class SlowImageTest : public PageBehaviourTest, public ::testing::WithParamInterface<SlowImageCase> {};

// The window once handled a page only when its last image had come: a drug
// page with an image that never came was never read, and the prescription
// saved from it was not stored.
TEST_P(SlowImageTest, APrescriptionSavedFromAPageWhoseImageNeverComesIsStoredWithItsBarcodes) {
    const Prescription p = SeedPrescriptions()[0];
    behaving.slowImageOnDrugPage = true;
    behaving.slowImageOnSavedPage = GetParam().savedPageSlowToo;
    OpenExplorer();
    const qsizetype before = handled->count();
    explorer->WebBrowser1->load(behaving.DrugPage(p));
    ASSERT_TRUE(DrugPageShown());
    if (GetParam().waitForTheDrugPageToSettle) {
        ASSERT_TRUE(WaitHandled(before + 1));
    }
    Click(QStringLiteral("input[type=submit]"));
    ASSERT_TRUE(WaitHandled(before + 2));
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(StoredBarcodes(), Barcodes(p));
    EXPECT_EQ(notices.size(), 1u);
    // Each page once: its load, still waiting for the image, adds nothing.
    EXPECT_FALSE(WaitUntil([&] { return handled->count() > before + 2; }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Pages, SlowImageTest,
                         ::testing::Values(SlowImageCase{"SavedAtOnce", false, false},
                                           SlowImageCase{"SavedOnceTheDrugPageSettled", false, true},
                                           SlowImageCase{"BothPagesWithoutEnd", true, false}),
                         [](const auto& each) { return std::string(each.param.name); });

// A box of the page's own left open past the text deadline once lost the
// saved page: the renderer could not answer while the box waited.
TEST_F(PageBehaviourTest, AnAlertOnTheSavedPageLeftOpenPastTheDeadlineLosesNothing) {
    const Prescription p = SeedPrescriptions()[1];
    behaving.savedPageExtra = "<script>alert('Reçete kaydedilmiştir.')</script>";
    OpenExplorer();
    explorer->PageTextDeadline = std::chrono::milliseconds(500);
    std::vector<MessageRequest> pageBoxes;
    const MessageSink recorder = SetMessageSink([&](const MessageRequest& box) {
        pageBoxes.push_back(box);
        // The pharmacist answers the phone before closing the box.
        QEventLoop away;
        QTimer::singleShot(2500, &away, &QEventLoop::quit);
        away.exec();
        return MessageResult::Ok;
    });
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(behaving.DrugPage(p)); }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    SetMessageSink(recorder);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
    ASSERT_EQ(pageBoxes.size(), 1u) << pageBoxes.back().text;
    EXPECT_EQ(pageBoxes[0].caption, ProgramTitle());
    EXPECT_EQ(pageBoxes[0].text, Cp("Reçete kaydedilmiştir."));
    EXPECT_EQ(pageBoxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(explorer->StatusPanel0->text().indexOf(QStringLiteral("okunamadı")), -1);
}

struct RedirectCase {
    const char* name;
    SaveAnswer answer;
};

void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class PostRedirectGetTest : public PageBehaviourTest, public ::testing::WithParamInterface<RedirectCase> {};

// The engine reports a server's redirect as it reports a script's reload:
// the redirect back to the page's own address was taken for a reload, the
// save was cancelled and the form question asked.
TEST_P(PostRedirectGetTest, ASaveAnsweredWithARedirectIsCapturedOnceWithoutAQuestion) {
    const Prescription p = SeedPrescriptions()[0];
    const int saves = behaving.book.find(p.number)->saveCount;
    behaving.saveAnswer = GetParam().answer;
    OpenExplorer();
    if (GetParam().answer == SaveAnswer::SeeOtherToTheFormsAddress) {
        // The drug page answers a form of its own at the address the save is redirected to.
        ASSERT_TRUE(Completes([&] {
            Evaluate(Page(), QStringLiteral("var f = document.createElement('form'); f.method = 'post';"
                                            "f.action = '%1'; document.body.appendChild(f); f.submit(); true")
                                 .arg(behaving.Address("/form")));
        }));
    } else {
        ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(behaving.DrugPage(p)); }));
    }
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    messages.boxes.clear();
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(behaving.book.find(p.number)->saveCount, saves + 1);

    // The page's own reload of that answer is still asked about.
    Page()->runJavaScript(QStringLiteral("location.reload()"));
    ASSERT_TRUE(WaitUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_NE(messages.boxes.front().text.find(Cp("Form yeniden gönderilsin mi?")), std::string::npos);
    messages.boxes.clear();
    EXPECT_EQ(behaving.book.find(p.number)->saveCount, saves + 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, PostRedirectGetTest,
                         ::testing::Values(RedirectCase{"SeeOther", SaveAnswer::SeeOther},
                                           RedirectCase{"Found", SaveAnswer::Found},
                                           RedirectCase{"SeeOtherToTheFormsAddress",
                                                        SaveAnswer::SeeOtherToTheFormsAddress}),
                         [](const auto& each) { return std::string(each.param.name); });

// A link within a page that answered a form made an entry recorded as not
// opened by a form, while the engine kept the form with it: F5 sent it again.
TEST_F(PageBehaviourTest, ALinkWithinASavedPageKeepsTheQuestionBeforeTheFormIsSentAgain) {
    const Prescription p = SeedPrescriptions()[0];
    behaving.savedPageExtra = "<p id=\"alt\"><a id=\"bolum\" href=\"#alt\">Alt</a></p>";
    const int saves = behaving.book.find(p.number)->saveCount;
    OpenExplorer();
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(behaving.DrugPage(p)); }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    Click(QStringLiteral("#bolum"));
    ASSERT_TRUE(WaitUntil([&] { return Page()->url().fragment() == QStringLiteral("alt"); }));

    explorer->Refresh1->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_NE(messages.boxes.front().text.find(Cp("Form yeniden gönderilsin mi?")), std::string::npos);
    messages.boxes.clear();
    EXPECT_EQ(behaving.book.find(p.number)->saveCount, saves + 1);
    EXPECT_EQ(Count("RECETE"), 1);
}

// The page's own confirm came in Qt's English box with the page's address.
TEST_F(PageBehaviourTest, APagesConfirmIsAskedInTheProgramsOwnBox) {
    for (const auto& [answer, title] :
         {std::pair{MessageResult::Ok, QStringLiteral("evet")}, std::pair{MessageResult::Cancel, QStringLiteral("hayir")}}) {
        OpenExplorer();
        const MessageRecorder answering(answer, false);
        Evaluate(Page(), QStringLiteral("document.title = confirm('Reçete silinsin mi?') ? 'evet' : 'hayir'"));
        EXPECT_EQ(Page()->title(), title);
        ASSERT_EQ(answering.boxes.size(), 1u);
        EXPECT_EQ(answering.boxes[0].caption, ProgramTitle());
        EXPECT_EQ(answering.boxes[0].text, Cp("Reçete silinsin mi?"));
        EXPECT_EQ(answering.boxes[0].buttons, MessageButtons::OkCancel);
        CloseExplorer();
    }
}

// A page's prompt once showed its question as the page's own markup: bold
// text, a heading and an image from a local file.
TEST_F(PageBehaviourTest, APagesPromptShowsItsQuestionWordForWord) {
    OpenExplorer();
    const QString question = QStringLiteral("<h1>Tutar</h1> <b>girin</b> &amp; <img src=\"file:///usr/share/pixmaps/debian-logo.png\">");
    QString shown;
    QTimer pharmacist;
    QObject::connect(&pharmacist, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        pharmacist.stop();
        for (const QLabel* label : box->findChildren<QLabel*>()) shown += ShownByRichTextView(label->text());
        box->setTextValue(QStringLiteral("12,50"));
        box->accept();
    });
    pharmacist.start(10);
    Evaluate(Page(), QStringLiteral("document.title = prompt('%1', '0')").arg(question));
    EXPECT_EQ(Page()->title(), QStringLiteral("12,50"));
    EXPECT_EQ(shown, question);
}

// A page that opens boxes without end once kept the pharmacist out of the window.
TEST_F(PageBehaviourTest, APageOpeningBoxesInALoopIsStoppedAndTheWindowTold) {
    OpenExplorer();
    const MessageRecorder answering;
    Evaluate(Page(), QStringLiteral("for (var i = 0; i < 100; ++i) alert(i); document.title = 'bitti'"));
    EXPECT_EQ(Page()->title(), QStringLiteral("bitti"));
    EXPECT_EQ(answering.boxes.size(), 10u);
    EXPECT_TRUE(explorer->StatusPanel0->text().contains(QStringLiteral("kutu")));
    // The next page has its boxes again.
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(behaving.DrugPage(SeedPrescriptions()[0])); }));
    Evaluate(Page(), QStringLiteral("alert('yeni sayfa')"));
    EXPECT_EQ(answering.boxes.size(), 11u);
}

/// The text the page shows.
QString ShownText(QWebEnginePage* page) {
    return Evaluate(page, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// A certificate the system does not trust gave the engine's page saying the
// site might be down or have moved, with the error's code at its end.
TEST_F(PageBehaviourTest, ASiteWithACertificateForAnotherNameShowsATurkishPageThatSaysWhy) {
    const TempDir keys;
    const std::string certificate = (keys.path() / "sertifika.pem").string();
    const std::string key = (keys.path() / "anahtar.pem").string();
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=baska.example -keyout '" + key +
                           "' -out '" + certificate + "' 2>/dev/null")
                              .c_str()),
              0);
    QProcess server;
    server.start(QStringLiteral(KAVLORA_TLS_SERVER), {QString::fromStdString(certificate), QString::fromStdString(key)});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return server.canReadLine() || server.state() != QProcess::Running; }));
    const QString address = QStringLiteral("https://127.0.0.1:%1/").arg(server.readLine().trimmed());

    OpenExplorer();
    explorer->WebBrowser1->load(QUrl(address));
    ASSERT_TRUE(WaitUntil([&] { return ShownText(Page()).contains(QStringLiteral("Güvenli bağlantı kurulamadı")); }));
    const QString shown = ShownText(Page());
    EXPECT_TRUE(shown.contains(address)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("baska.example"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("sertifika"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Destek aldığınız firmayı arayın"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("GIZLI SAYFA")));
    EXPECT_FALSE(shown.contains(QStringLiteral("ERR_CERT")));
    server.closeWriteChannel();
    EXPECT_TRUE(server.waitForFinished());
}

// A site's HTTP sign-in once got empty answers until the engine gave up
// with "Bu siteye ulaşılamıyor".
TEST_F(PageBehaviourTest, AnHttpSignInIsAskedInTheProgramsOwnBox) {
    for (const auto& [signIn, expected] :
         {std::pair{true, QStringLiteral("ICERIDE")}, std::pair{false, QStringLiteral("YETKISIZ")}}) {
        // A site of its own each time: the engine remembers a sign-in per site.
        LoopbackServer guarded;
        guarded.server.Get("/gizli", [](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Authorization") ==
                "Basic " + QByteArray("eczaci:parola").toBase64().toStdString())
                return res.set_content("<p>ICERIDE</p>", "text/html");
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"Eczane\"");
            res.set_content("<p>YETKISIZ</p>", "text/html");
        });
        guarded.start();
        OpenExplorer();
        QStringList asked;
        QTimer pharmacist;
        QObject::connect(&pharmacist, &QTimer::timeout, [&, signIn = signIn] {
            auto* box = explorer->findChild<SignInDialog*>();
            if (!box || !box->isVisible()) return;
            asked << box->windowTitle();
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) asked << button->text();
            box->userName->setText(QStringLiteral("eczaci"));
            box->password->setText(QStringLiteral("parola"));
            signIn ? box->accept() : box->reject();
        });
        pharmacist.start(20);
        explorer->WebBrowser1->load(QUrl(guarded.Address("/gizli")));
        EXPECT_TRUE(WaitUntil([&] { return ShownText(Page()).contains(expected); })) << ShownText(Page()).toStdString();
        pharmacist.stop();
        EXPECT_EQ(asked, (QStringList{ToQString(ProgramTitle()), QStringLiteral("Tamam"), QStringLiteral("İptal")}));
        CloseExplorer();
    }
}

}  // namespace
}  // namespace kavlora::testing
