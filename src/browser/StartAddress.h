#pragma once

#include <QString>
#include <QStringList>

namespace kavlora {

/// The host (and port) of the SSK pharmacy web application: the environment
/// variable KAVLORA_SSK_HOST when set, else the user setting "SskHost"
/// (UserSettings), else 127.0.0.1:8080, where kavlora-demo-site listens.
QString SskHost();

/// The two start addresses of the browser window, http before https, both
/// with the path "/eczane".
QStringList StartAddresses(const QString& host);

}  // namespace kavlora
