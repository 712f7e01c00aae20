/*
 * Builds the modal question for a user name and password, top to bottom: who asks, the area if
 * there is one, the two fields and the buttons. The buttons only end the dialog with accepted or
 * rejected; whoever opened it reads the two public line edits while the dialog still exists.
 */
#include "SignInDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Messages.h"
#include "QtText.h"

namespace kavlora {

SignInDialog::SignInDialog(const QString& site, const QString& realm, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SignInDialog"));
    setWindowTitle(ToQString(ProgramTitle()));
    auto* question = new QLabel(QStringLiteral("%1 kullanıcı adı ve parola istiyor.").arg(site), this);
    // A QLabel guesses the format by default and would render markup in the text; the site and the
    // realm are to appear literally.
    question->setTextFormat(Qt::PlainText);
    auto* area = new QLabel(realm.isEmpty() ? QString() : QStringLiteral("Alan: %1").arg(realm), this);
    area->setTextFormat(Qt::PlainText);
    area->setVisible(!realm.isEmpty());
    userName = new QLineEdit(this);
    userName->setObjectName(QStringLiteral("userName"));
    password = new QLineEdit(this);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    // Created without a parent; addLayout below hands it to the dialog's layout, which then owns
    // it.
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Kullanıcı adı:"), userName);
    fields->addRow(QStringLiteral("Parola:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(area);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

}  // namespace kavlora
