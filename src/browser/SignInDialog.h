#pragma once

#include <QDialog>

class QLineEdit;

namespace kavlora {

/// The box a site's HTTP sign-in asks with: which site and area ask, the
/// user name and the password (never kept beyond the answer), "Tamam" and
/// "İptal".
class SignInDialog : public QDialog {
    Q_OBJECT

public:
    SignInDialog(const QString& site, const QString& realm, QWidget* parent);

    QLineEdit* userName;
    QLineEdit* password;
};

}  // namespace kavlora
