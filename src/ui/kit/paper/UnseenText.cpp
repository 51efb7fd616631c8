/*
 * Finds and loads the module that lays unseen text, hands it a plain C picture of the document and
 * its pages, and copies the answer into Qt's own types. The module is sought on the first call of
 * laid(), and its entry points, or the reason for having none, serve all later calls. What the
 * module allocates goes back to it before laid() returns.
 */
#include "ui/kit/paper/UnseenText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace halvorin::UnseenText {

namespace {

struct Module {
    // Null unless all three functions were found and the version matched, so laid() tests this one
    // alone.
    HalvorinLayUnseenText lay = nullptr;
    HalvorinReleaseUnseenText release = nullptr;
    /// Why there is none.
    QString failure;
};

/// The module's entry points, when it is one of this build's interface.
Module load()
{
    const QString folder = QCoreApplication::applicationDirPath();
    QStringList failures;
    // A file that is there but unfit does not end the search: its reason is kept and the second
    // folder still gets its turn.
    for (const QString& path : {folder + "/../Frameworks/" + moduleName, folder + '/' + moduleName}) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (!library.load()) {
            failures.append(library.errorString());
            continue;
        }
        const auto version = reinterpret_cast<HalvorinUnseenTextInterface>(library.resolve("halvorinUnseenText"));
        const auto lay = reinterpret_cast<HalvorinLayUnseenText>(library.resolve("halvorinLayUnseenText"));
        const auto release = reinterpret_cast<HalvorinReleaseUnseenText>(library.resolve("halvorinReleaseUnseenText"));
        if (!version || !lay || !release) {
            failures.append(QString("%1 is not a module of this interface: %2").arg(path, library.errorString()));
        } else if (const std::uint32_t found = version(); found != halvorinUnseenTextVersion) {
            // A module that answers 1 ends here, since this build needs 2; its other functions are
            // never called.
            failures.append(QString("%1 has version %2 of the interface, and this build needs version %3")
                                .arg(path)
                                .arg(found)
                                .arg(halvorinUnseenTextVersion));
        } else {
            // Kept loaded, as the dynamic linker keeps it.
            return {lay, release};
        }
        library.unload();
    }
    if (failures.isEmpty())
        return {.failure = QString("%1 is neither in the bundle's Frameworks folder nor beside %2")
                               .arg(moduleName, QCoreApplication::applicationFilePath())};
    return {.failure = failures.join("; ")};
}

} // namespace

std::optional<QByteArray> laid(const QByteArray& document, const Pages& pages, QString& failure)
{
    // A failure is kept as well, so a module put in place later is found only after a restart.
    static const Module module = load();
    if (!module.lay) {
        failure = module.failure;
        return std::nullopt;
    }
    // The C view of the pages, which points into them.
    std::vector<std::vector<HalvorinUnseenPiece>> pieces;
    std::vector<std::vector<HalvorinUnseenLine>> lines(pages.size());
    std::vector<HalvorinUnseenPage> plainPages;
    const auto units = [](const QString& text) { return reinterpret_cast<const std::uint16_t*>(text.utf16()); };
    for (size_t page = 0; page < pages.size(); ++page) {
        for (const Line& line : pages[page]) {
            // When `pieces` grows, its inner vectors are moved and keep their buffers, so the
            // pointers taken from `plain.data()` for earlier lines stay valid.
            std::vector<HalvorinUnseenPiece>& plain = pieces.emplace_back();
            for (const Piece& piece : line.pieces)
                plain.push_back({units(piece.text), size_t(piece.text.size()), piece.x, piece.width});
            lines[page].push_back({line.y, line.size, plain.data(), plain.size(), units(line.actualText),
                size_t(line.actualText.size())});
        }
        // Taken only once the page's lines are all in, since each push_back may move them.
        plainPages.push_back({lines[page].data(), lines[page].size()});
    }
    const HalvorinUnseenRequest request{
        document.constData(), size_t(document.size()), plainPages.data(), plainPages.size()};
    HalvorinUnseenResult result = module.lay(&request);
    // A reason can come with a document, as when a page lacks the place of a line, so both are
    // passed on.
    if (result.failure)
        failure = QString::fromUtf8(result.failure);
    std::optional<QByteArray> laidDocument;
    // A deep copy, made before the release below frees the module's bytes.
    if (result.document)
        laidDocument = QByteArray(result.document, qsizetype(result.documentSize));
    module.release(&result);
    return laidDocument;
}

} // namespace halvorin::UnseenText
