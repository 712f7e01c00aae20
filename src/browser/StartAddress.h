#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

namespace kavlora {

/// The host (and port) of the SSK pharmacy web application: the environment
/// variable KAVLORA_SSK_HOST when set, else the user setting "SskHost"
/// (UserSettings), else 127.0.0.1:8080, where kavlora-demo-site listens.
QString SskHost();

/// The hosts `setting` (SskHost()) lists, separated by commas or blanks: the
/// application may span several. The first is the one the browser window opens.
QStringList SskHosts(const QString& setting);

/// The two start addresses of the browser window, http before https, both
/// with the path "/eczane".
QStringList StartAddresses(const QString& host);

/// Whether `url` is a page of the SSK web application whose hosts `setting`
/// lists: its origin (scheme, host and port) is http or https on one of
/// them, port 80 or 443 where a host names none. Only its pages are read.
bool IsSskAddress(const QUrl& url, const QString& setting);

/// The origin of `url` as scheme://host:port, the port written out.
std::string PageOrigin(const QUrl& url);

}  // namespace kavlora
