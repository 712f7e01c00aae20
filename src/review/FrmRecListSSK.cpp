/*
 * Shows stored prescriptions in an upper grid and the drug lines of the current one in a lower
 * grid. Open creates the single window or brings the existing one forward; showing it runs
 * RefreshList, which reopens QREC for the state chosen in ComboTip. Moving in QREC fires
 * afterScroll, and QRECAfterScroll then reopens QRECHAR for the new row. Both queries read through
 * IBTRLIST, while DeletePrescription works in IBTRDELETE, commits, and reads the list again. A
 * capture notice reaches the window through the static RefreshOnNotice, which finds it by the
 * file's instance pointer.
 */
#include "FrmRecListSSK.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QSplitterHandle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "DAOGrid.h"
#include "DesignFont.h"
#include "Errors.h"
#include "FramePlacement.h"
#include "Messages.h"
#include "QtText.h"
#include "RecordNotice.h"
#include "StoreRoutines.h"

namespace kavlora {
namespace {

// Set by Open and cleared by closeEvent or the destructor, whichever comes first. It does not own
// the window, which deletes itself on closing.
TFrmRecListSSK* instance = nullptr;

constexpr QSize kOuterSize{761, 480};
constexpr int kLowerGridHeight = 141;
constexpr int kSplitterHeight = 25;

void MakeRed(QWidget* widget) {
    QPalette palette = widget->palette();
    // WindowText is the palette colour a QLabel draws its text with.
    palette.setColor(QPalette::WindowText, Qt::red);
    widget->setPalette(palette);
}

/// The splitter bar between the grids carries the lower grid's heading.
class HeadingHandle : public QSplitterHandle {
public:
    HeadingHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {
        // The label is a child of the bar and leaves mouse presses unhandled, so they reach the
        // bar and it can be dragged by its heading too.
        auto* label = new QLabel(QString::fromUtf8("REÇETE ÜRÜN DETAYLARI"), this);
        label->setObjectName(QStringLiteral("Label5"));
        label->setFont(DesignFont(11, true));
        MakeRed(label);
        label->move(5, 6);
        setAutoFillBackground(true);
    }
};

class HeadingSplitter : public QSplitter {
public:
    explicit HeadingSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent) {}

protected:
    // QSplitter asks for a handle for each widget it takes in and keeps the first one hidden, so
    // two grids show one heading.
    QSplitterHandle* createHandle() override { return new HeadingHandle(orientation(), this); }
};

/// Keeps the filter controls at the panel's right edge.
class FilterPanel : public QFrame {
public:
    using QFrame::QFrame;
    QList<QWidget*> rightAnchored;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        // Moves the controls by the change in width, which keeps their distance from the right
        // edge. Growing from 753 to 1000 gives a shift of 247: the combo box goes from x 584 to
        // 831 and still ends 8 pixels before the edge.
        const int shift = width() - designWidth_;
        designWidth_ = width();
        for (QWidget* widget : rightAnchored) widget->move(widget->x() + shift, widget->y());
    }

public:
    // Starts as the width the controls' positions were laid out for, then holds the width of the
    // last resize. It must match those positions, or the first shift is wrong.
    int designWidth_ = 753;
};

}  // namespace

TFrmRecListSSK* TFrmRecListSSK::Instance() { return instance; }

TFrmRecListSSK* TFrmRecListSSK::Open(Database& database) {
    if (!instance) instance = new TFrmRecListSSK(database);
    // Showing a hidden window reads the list through showEvent. A window already visible gets no
    // new show event, so it only comes to the front with the rows it has.
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

// Static and driven by the instance pointer, so a notice that arrives when no list is open simply
// returns.
void TFrmRecListSSK::RefreshOnNotice(PrescriptionKind kind) {
    if (kind != 0 || !instance || instance->ComboTip->currentIndex() != 1) return;
    // Reopens with the parameters the last RefreshList set, so the filter stays the same. This
    // works because a user's change of ComboTip runs RefreshList at once.
    instance->QREC.close();
    instance->QREC.open();
}

// The transactions are declared before the data sets that take them, so they are constructed first
// and destroyed last. Keep that order in the header.
TFrmRecListSSK::TFrmRecListSSK(Database& database, QWidget* parent)
    : QWidget(parent, Qt::Window),
      IBTRLIST(database, TransactionEnd::CommitRetaining, TransactionAccess::ReadOnly),
      IBTRDELETE(database),
      QREC(database, IBTRLIST),
      QRECHAR(database, IBTRLIST),
      QDEL(database, IBTRDELETE) {
    setObjectName(QStringLiteral("FrmRecListSSK"));
    // Closing destroys the window, so the next Open starts with a new one and the default filter.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    // Centred by its frame when first shown; owned by the window.
    (new FramePlacement(*this, &CentreOf))->Place();
    FormCreate();
    // Every capture notice ends with a look at this window.
    SetRecordNoticeListener(&TFrmRecListSSK::RefreshOnNotice);
}

TFrmRecListSSK::~TFrmRecListSSK() {
    // The grids let go of the data sets before these go.
    delete DAOGrid1;
    // As child widgets the grids would otherwise be deleted by the QWidget base destructor, after
    // the members QREC and QRECHAR are gone.
    delete DAOGrid2;
    // After a close, instance may already point to a newer window, which must not be cleared here.
    if (instance == this) instance = nullptr;
}

void TFrmRecListSSK::CreateControls() {
    setWindowTitle(QString::fromUtf8("SSK Reçeteleri Listesi"));
    setFont(DesignFont());
    resize(kOuterSize);

    auto* panel = new FilterPanel(this);
    Panel1 = panel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedHeight(25);
    Label1 = new QLabel(QString::fromUtf8("SSK REÇETELERİ LİSTESİ"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(DesignFont(13, true));
    MakeRed(Label1);
    Label1->move(4, 5);
    Label2 = new QLabel(QString::fromUtf8("&Aktarım Durumu"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(DesignFont(11, true));
    ComboTip = new QComboBox(Panel1);
    ComboTip->setObjectName(QStringLiteral("ComboTip"));
    ComboTip->setFont(DesignFont(11, true));
    ComboTip->addItems({QString::fromUtf8("Aktarılan Reçeteler"), QString::fromUtf8("Aktarılmayan Reçeteler")});
    ComboTip->setGeometry(584, 2, 161, 21);
    Label2->setBuddy(ComboTip);
    // The label ends just before the combo box whatever width the font gives it.
    Label2->adjustSize();
    // The label's right limit is 584 − 4 = 580. A label 80 wide stays at 490, one 120 wide moves
    // left to 460. Its width is real only after the font is set and adjustSize has run.
    Label2->move(std::min(490, ComboTip->x() - 4 - Label2->width()), 9);
    // Handed over once both positions are set, since the panel only shifts the controls from where
    // they stand.
    panel->rightAnchored = {Label2, ComboTip};
    // activated reports choices made by the user, not setCurrentIndex, so FormCreate can preset
    // the box without starting a query.
    connect(ComboTip, &QComboBox::activated, this, [this] { Guarded([this] { ComboTipClick(); }); });

    RxSplitter1 = new HeadingSplitter(this);
    RxSplitter1->setObjectName(QStringLiteral("RxSplitter1"));
    RxSplitter1->setHandleWidth(kSplitterHeight);
    RxSplitter1->setChildrenCollapsible(false);
    DAOGrid1 = new TDAOGrid(RxSplitter1);
    DAOGrid1->setObjectName(QStringLiteral("DAOGrid1"));
    DAOGrid2 = new TDAOGrid(RxSplitter1);
    DAOGrid2->setObjectName(QStringLiteral("DAOGrid2"));
    RxSplitter1->addWidget(DAOGrid1);
    RxSplitter1->addWidget(DAOGrid2);
    // Extra height goes to the upper grid; the lower one keeps its height when the window grows.
    RxSplitter1->setStretchFactor(0, 1);
    RxSplitter1->setStretchFactor(1, 0);
    RxSplitter1->setSizes({kOuterSize.height(), kLowerGridHeight});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(RxSplitter1, 1);

    QREC.setObjectName(QStringLiteral("QREC"));
    // RefreshList fills both parameters before each opening that it makes.
    QREC.setSql("SELECT * FROM RECETE\r\nWHERE (KURUM = :KURUM) AND (AKTAR = :AKTAR)\r\nORDER BY KAYNO");
    QRECHAR.setObjectName(QStringLiteral("QRECHAR"));
    QRECHAR.setSql("SELECT * FROM RECHAR\r\nWHERE (RECID = :RECID)\r\nORDER BY SIRA");
    // This connection ties the grids together: a move to another prescription reads its drug
    // lines.
    connect(&QREC, &DataSet::afterScroll, this, [this] { Guarded([this] { QRECAfterScroll(); }); });

    SetupGrids();
    // The keyboard starts in the list of prescriptions, where Delete is handled.
    DAOGrid1->setFocus();
}

namespace {

/// What the two grids of the list have in common.
void SetupListGrid(TDAOGrid& grid, DataSet& rows, bool multiCaption) {
    grid.setFont(DesignFont(11, true));
    grid.setTitleFont(TFont(DesignFont()));
    grid.setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                    dgConfirmDelete | dgCancelOnExit);
    grid.setShowHint(true);
    grid.setAllowIncSearch(false);
    grid.setAllowActions({});
    grid.setBackOrder(false);
    grid.setBackOrderColor(clBlack);
    grid.setColumnVersion(0);
    grid.setDefaultColumns(false);
    grid.setDrawingEllipse(true);
    grid.setEnterKey(ekNone);
    grid.setFillFields(false);
    grid.setFooterType(foNone);
    grid.setFooterBorderWidth(1);
    grid.setInternalDrag(false);
    grid.setLongCaption(true);
    grid.setRunTimePropEditor(true);
    grid.setShowCellHint(true);
    grid.setTitleBtn(tbNone);
    grid.setColumnMovEnable(false);
    grid.setMultiCaption(multiCaption);
    grid.setDataSet(&rows);
}

struct ColumnRow {
    const char* field;
    const char* title;
    int width;  ///< 0: the grid's default for the field
    std::optional<Qt::Alignment> alignment;
    const char* displayFormat;
};

// Titles hold Turkish letters and are read as UTF-8; field names and formats are plain ASCII.
// Titles are centred whatever alignment the cells have.
void AddColumns(TDAOGrid& grid, std::initializer_list<ColumnRow> rows, const std::optional<TFont>& titleFont) {
    for (const ColumnRow& row : rows) {
        ColumnSetup setup(QString::fromLatin1(row.field), QString::fromUtf8(row.title), row.width);
        setup.titleAlignment = Qt::AlignHCenter;
        setup.titleFont = titleFont;
        setup.alignment = row.alignment;
        setup.displayFormat = QString::fromLatin1(row.displayFormat);
        grid.AddColumn(setup);
    }
}

constexpr const char* kMoney = ",0.00";

}  // namespace

void TFrmRecListSSK::SetupGrids() {
    SetupListGrid(*DAOGrid1, QREC, false);
    const std::optional<Qt::Alignment> plain;
    AddColumns(*DAOGrid1,
               {
                   {"SIL", "Sil", 25, Qt::AlignHCenter, ""},
                   {"RECTAR", "Reç.Tarihi", 74, plain, ""},
                   {"ALISTAR", "Alış Tarihi", 74, plain, ""},
                   {"HASTAADSOYAD", "Hasta Adı", 190, plain, ""},
                   {"SICILNO", "Sicil No", 120, Qt::AlignRight, ""},
                   {"KARNENO", "Karne No", 65, Qt::AlignRight, ""},
                   {"YAKKOD", "Yakınlık Kodu", 90, plain, ""},
                   {"SAGKURKOD", "Sağlık Kuruluşu", 120, plain, ""},
                   {"TESHIS", "Teşhis", 0, plain, ""},
                   {"OZELDURUM", "Özel Durumu", 0, plain, ""},
                   {"DOKDIPNO", "Dr.Diploma No", 100, plain, ""},
                   {"DOKTORSICIL", "Doktor Sicil No", 100, plain, ""},
                   {"DOKTORADSOYAD", "Doktor Adı Soyadı", 190, plain, ""},
                   {"ISLEMNO", "İşlem No", 77, Qt::AlignRight, ""},
                   {"RECTUTAR", "Reçete Tutarı", 100, plain, kMoney},
                   {"HKPTUTAR", "Hkp Tutarı", 100, plain, kMoney},
                   {"ISKTUTAR", "İskonto Tutarı", 100, plain, kMoney},
                   {"NETTUTAR", "Net Tutar", 100, plain, kMoney},
                   {"AKTAR", "Aktar", 37, Qt::AlignHCenter, ""},
                   {"KAYTAR", "İşlem Tarihi-Saati", 131, plain, ""},
               },
               TFont(DesignFont(11, true)));
    DAOGrid1->OnKeyDown = [this](TDAOGrid&, int& key, Qt::KeyboardModifiers shift) { DAOGrid1KeyDown(key, shift); };
    // The field is not passed on, so the colour depends on the prescription alone and is the same
    // for the cells of a row.
    DAOGrid1->OnGetCellParams = [this](TDAOGrid&, DataField*, TFont& font, QColor&, bool, int, int) {
        DAOGrid1GetCellParams(font);
    };

    SetupListGrid(*DAOGrid2, QRECHAR, true);
    AddColumns(*DAOGrid2,
               {
                   {"BARKOD", "Ürün Barkodu", 100, plain, ""},
                   {"STOKADI", "Ürün Adı", 171, plain, ""},
                   {"MIKTAR", "Miktar", 52, plain, ""},
                   {"KADET", "Kullanım", 52, plain, ""},
                   {"DOZU", "Doz", 52, plain, ""},
                   {"FIYAT", "Birim Fiyat", 120, plain, kMoney},
                   {"TUTAR", "Tutar", 120, plain, kMoney},
                   {"HKPORAN", "Hkp%", 45, plain, ""},
               },
               std::nullopt);
}

// Starts with the prescriptions not yet transferred. No rows are read here; that waits for the
// first showing.
void TFrmRecListSSK::FormCreate() { ComboTip->setCurrentIndex(1); }

void TFrmRecListSSK::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimised window is a spontaneous show and does not read the list again, so the
    // current row is kept.
    if (event->spontaneous()) return;
    Guarded([this] { FormShow(); });
}

void TFrmRecListSSK::FormShow() { RefreshList(); }

void TFrmRecListSSK::ComboTipClick() { RefreshList(); }

// The query is closed, given its parameters and opened again, in that order. Index 1, for example,
// asks for AKTAR = H.
void TFrmRecListSSK::RefreshList() {
    QREC.close();
    QREC.paramByName("KURUM").setInteger(PrescriptionKindCode(0));
    switch (ComboTip->currentIndex()) {
        case 0: QREC.paramByName("AKTAR").setText("E"); break;
        case 1: QREC.paramByName("AKTAR").setText("H"); break;
        // With nothing selected the index is −1 and AKTAR keeps its earlier value.
        default: break;
    }
    QREC.open();
    // Opening on a first row has read its drug lines already (after-scroll);
    // an empty list still has to empty the lower grid.
    if (QREC.recNo() <= 0) QRECAfterScroll();
}

void TFrmRecListSSK::QRECAfterScroll() {
    QRECHAR.close();
    // RECHAR rows belong to a prescription through RECID = KAYNO: with KAYNO 57 current, the lines
    // with RECID 57 are read. While QREC is closed there is no record to ask, so 0 is used.
    QRECHAR.param(0).setInteger(QREC.active() ? QREC.fieldByName("KAYNO").asInteger() : 0);
    QRECHAR.open();
}

void TFrmRecListSSK::DAOGrid1KeyDown(int& key, Qt::KeyboardModifiers) {
    // The check on recNo keeps Delete from acting on an empty list, where there is no KAYNO to
    // read.
    if (key == Qt::Key_Delete && QREC.recNo() > 0) DeletePrescription(QREC.fieldByName("KAYNO").asInteger());
}

void TFrmRecListSSK::DAOGrid1GetCellParams(TFont& font) {
    // Looks at QREC's current record, not at a row handed in.
    if (QREC.fieldByName("SIL").asString() == "E") font.setColor(clRed);
}

// The number comes by value, so a list refreshed while the question is open cannot change which
// prescription is deleted.
void TFrmRecListSSK::DeletePrescription(std::int64_t kayno) {
    const MessageRequest question{Cp("Uyarı"), Cp("Seçilen Reçeteyi Silmek İstediğinizden Emin Misiniz"),
                                  MessageIcon::None, MessageButtons::YesNo, MessageResult::No};
    // An answer other than Yes leaves before the transaction is prepared or a statement runs.
    if (ShowMessageBox(question) != MessageResult::Yes) return;
    PrepareTransaction(IBTRDELETE);
    // Both deletions share one transaction: if the drug lines cannot be deleted, rolling back also
    // restores the prescription deleted just before.
    try {
        QDEL.close();
        QDEL.setSql("DELETE FROM RECETE WHERE (KAYNO = :KAYNO)");
        QDEL.param(0).setInteger(kayno);
        ExecChecked(QDEL, Cp("Reçete Silinemedi"), true, true);
        // The same query object serves both statements, so its first parameter now stands for
        // RECID and has to be set again after the new SQL.
        QDEL.close();
        QDEL.setSql("DELETE FROM RECHAR WHERE (RECID = :RECID)");
        QDEL.param(0).setInteger(kayno);
        ExecChecked(QDEL, Cp("Reçete İlaç Bilgileri Silinemedi"), true, true);
    } catch (const SilentAbort&) {
        RollBackAndEnd(IBTRDELETE);  // told already
        // Passing the abort on skips the commit and the refresh, so the list stays as it was.
        throw;
    }
    // Committed before the refresh, because the list reads in another transaction, which does not
    // see uncommitted deletions.
    CommitAndEnd(IBTRDELETE);
    RefreshList();
}

void TFrmRecListSSK::closeEvent(QCloseEvent* event) {
    Guarded([this] {
        // Ends the read transaction that may have been open for as long as the window was.
        if (IBTRLIST.active()) IBTRLIST.commit();
    });
    // Deletion on close happens later, from the event loop. Clearing the pointer now lets an Open
    // in between create a new window instead of reviving this one.
    if (instance == this) instance = nullptr;
    event->accept();
}

}  // namespace kavlora
