/*
 * Decides which hosts count as the SSK application and builds addresses from them. The setting is
 * one text, which SskHosts splits; both the start addresses and the origin check work on single
 * entries of the form host or host:port.
 */
#include "StartAddress.h"

#include <QRegularExpression>

#include "Edition.h"

namespace kavlora {

QString SskHost() {
    // A variable that is set but empty still wins over the user setting; SskHosts then lists no
    // host and IsSskAddress refuses every address.
    if (qEnvironmentVariableIsSet("KAVLORA_SSK_HOST")) return qEnvironmentVariable("KAVLORA_SSK_HOST");
    return UserSettings().value(QStringLiteral("SskHost"), QStringLiteral("127.0.0.1:8080")).toString();
}

QStringList SskHosts(const QString& setting) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return setting.split(separators, Qt::SkipEmptyParts);
}

QStringList StartAddresses(const QString& host) {
    return {QStringLiteral("http://%1/eczane").arg(host), QStringLiteral("https://%1/eczane").arg(host)};
}

namespace {

int DefaultPort(const QString& scheme) { return scheme == QLatin1String("https") ? 443 : 80; }

}  // namespace

bool IsSskAddress(const QUrl& url, const QString& setting) {
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    const int defaultPort = DefaultPort(scheme);
    for (const QString& host : SskHosts(setting)) {
        const QUrl application(scheme + QStringLiteral("://") + host);
        if (application.isValid() && !application.host().isEmpty() &&
            application.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
            application.port(defaultPort) == url.port(defaultPort))
            return true;
    }
    return false;
}

std::string PageOrigin(const QUrl& url) {
    return QStringLiteral("%1://%2:%3")
        .arg(url.scheme(), url.host())
        .arg(url.port(DefaultPort(url.scheme())))
        .toStdString();
}

}  // namespace kavlora
