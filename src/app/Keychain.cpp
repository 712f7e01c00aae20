#include "Keychain.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace kavlora {
namespace {

const QString kService = QStringLiteral("Kavlora");

/// Runs a job to its end; the jobs only answer through the event loop.
void RunToEnd(QKeychain::Job& job, const QString& userName) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(userName);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();  // queued: finished cannot come before exec()
    loop.exec();
}

}  // namespace

QString ReadKeychainPassword(const QString& userName) {
    QKeychain::ReadPasswordJob job(kService);
    RunToEnd(job, userName);
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

bool WriteKeychainPassword(const QString& userName, const QString& password, QString& reason) {
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(password);
    RunToEnd(job, userName);
    if (job.error() == QKeychain::NoError) return true;
    reason = job.errorString();
    return false;
}

}  // namespace kavlora
