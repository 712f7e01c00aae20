#pragma once

#include <QWidget>
#include <cstdint>

#include "Conversions.h"
#include "DataSet.h"
#include "Database.h"

class QComboBox;
class QFrame;
class QLabel;
class QSplitter;

namespace kavlora {

class TDAOGrid;
class TFont;

/// The stored SSK prescriptions: those already transferred to the pharmacy
/// software or those still waiting, the drug lines of the selected one
/// below, and deletion of a stored prescription. One instance at most; it
/// reads and deletes through its own transaction on the program's database.
class TFrmRecListSSK : public QWidget {
    Q_OBJECT

public:
    /// The window, or nullptr when none is open.
    static TFrmRecListSSK* Instance();
    /// Creates the single window on `database` when there is none, and shows it.
    static TFrmRecListSSK* Open(Database& database);
    /// After a capture notice of `kind`: an open list of prescriptions not yet
    /// transferred reads its rows again. Database errors reach the caller.
    static void RefreshOnNotice(PrescriptionKind kind);

    explicit TFrmRecListSSK(Database& database, QWidget* parent = nullptr);
    ~TFrmRecListSSK() override;

    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* ComboTip;  ///< 0 "Aktarılan Reçeteler", 1 "Aktarılmayan Reçeteler"
    QSplitter* RxSplitter1;
    TDAOGrid* DAOGrid1;  ///< the prescriptions (QREC)
    TDAOGrid* DAOGrid2;  ///< the drug lines of the current prescription (QRECHAR)

    Transaction IBTRLIST;    ///< reads only: the list may stay open all day
    Transaction IBTRDELETE;  ///< each deletion, ended with its commit
    QueryDataSet QREC;
    QueryDataSet QRECHAR;
    Query QDEL;

    void FormCreate();
    void FormShow();
    void ComboTipClick();
    /// Reads the list again for the chosen transfer state; the first row becomes current.
    void RefreshList();
    /// Reads the drug lines of the current prescription.
    void QRECAfterScroll();
    void DAOGrid1KeyDown(int& key, Qt::KeyboardModifiers shift);
    /// Rows of prescriptions deleted in the web application are drawn red.
    void DAOGrid1GetCellParams(TFont& font);
    /// Asks first; deletes the prescription and its drug lines together.
    void DeletePrescription(std::int64_t kayno);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void SetupGrids();
};

}  // namespace kavlora
