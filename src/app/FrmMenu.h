#pragma once

#include <QWidget>

#include "Connection.h"
#include "Database.h"
#include "WaitingCaptures.h"

class QAction;
class QPushButton;

namespace kavlora {

/// The main window. It owns the one connection of the program and lives for
/// the whole run; closing it ends the program.
class TFrmMenu : public QWidget {
    Q_OBJECT

public:
    /// Places the window and connects to the database. When the connection
    /// fails the user has been told and ProgramStop is thrown.
    TFrmMenu(const DatabaseLocation& location, const Credentials& credentials,
             QWidget* parent = nullptr);
    /// Destroys the other windows of the program first: they work on this
    /// window's connection.
    ~TFrmMenu() override;

    // The store objects every window reaches. IBDB comes first so it
    // outlives the transactions and queries on it.
    Database IBDB;
    Transaction IBTR{IBDB, TransactionEnd::CommitRetaining};  ///< started for Ctrl+F12, ended after it
    Query QGEN{IBDB, IBTR};                                    ///< for SyncGeneratorToMax
    Transaction IBTRGENERATOR{IBDB, TransactionEnd::Commit};
    Query QGENERATOR{IBDB, IBTRGENERATOR};                     ///< for GeneratorValue
    /// The captures that wait for the database, stored from the first showing on.
    WaitingCaptures Waiting;

    QPushButton* SSKRecetesiGir;
    QPushButton* BitBtn1;
    QPushButton* ProgramKapat;
    /// Ctrl+F12 from any window of the program while no modal box is open.
    QAction* ActionSayacDuzenle;

    void SSKRecetesiGirClick();
    void BitBtn1Click();
    void ProgramKapatClick();
    /// Sets generator RECETE to the largest KAYNO; shows nothing, even on failure.
    void ActionSayacDuzenleExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void FormCreate(const DatabaseLocation& location, const Credentials& credentials);
    /// The database version check of the first showing; then the captures
    /// that waited since the last run are stored.
    void FormShow();

    bool shown_ = false;
};

}  // namespace kavlora
