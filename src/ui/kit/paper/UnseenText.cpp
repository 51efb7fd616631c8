#include "ui/kit/paper/UnseenText.h"

#include <QCoreApplication>
#include <QLibrary>

namespace halvorin::UnseenText {

std::optional<QByteArray> laid(const QByteArray& document, const Pages& pages, QString& failure)
{
    // Loaded once and kept, as the dynamic linker keeps it.
    static const LayFunction lay = [] {
        const QString folder = QCoreApplication::applicationDirPath();
        for (const QString& path : {folder + "/../Frameworks/" + moduleName, folder + '/' + moduleName}) {
            QLibrary module(path);
            if (const auto function = reinterpret_cast<LayFunction>(module.resolve("halvorinLayUnseenText")))
                return function;
        }
        return LayFunction{};
    }();
    if (!lay) {
        failure = QString("%1 is not in the bundle's Frameworks folder").arg(moduleName);
        return std::nullopt;
    }
    std::optional<QByteArray> result;
    lay(document, pages, failure, result);
    return result;
}

} // namespace halvorin::UnseenText
