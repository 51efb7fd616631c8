/*
 * Lays out application bundles and launch items as XML property lists in the Mac folder. The
 * entries become XML in `xmlPropertyList`, and TestMac's `write` puts the files in place.
 * `installMainBundle` builds on `install` and then points the services at the new bundle, which
 * `setResource` relies on to find where resources go.
 */
#include "platform/PropertyListFile.h"
#include "support/TestMac.h"

#include <QXmlStreamWriter>

namespace halvorin::testing {

namespace {

void writeValue(QXmlStreamWriter& xml, const QVariant& value)
{
    switch (value.typeId()) {
    // The value is the element's name here: true becomes an empty element called "true".
    case QMetaType::Bool: xml.writeEmptyElement(value.toString()); break;
    case QMetaType::Int: xml.writeTextElement("integer", value.toString()); break;
    // toList() converts a list of strings too, so both kinds share the loop, and nested lists
    // recurse.
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        xml.writeStartElement("array");
        for (const QVariant& element : value.toList())
            writeValue(xml, element);
        xml.writeEndElement();
        break;
    // Only int is written as an integer; a 64-bit number would end up here as a string.
    default: xml.writeTextElement("string", value.toString());
    }
}

} // namespace

QByteArray xmlPropertyList(const QVariantMap& entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("plist");
    xml.writeAttribute("version", "1.0");
    xml.writeStartElement("dict");
    // The map iterates in key order, so equal entries give equal bytes.
    for (const auto& [key, value] : entries.asKeyValueRange()) {
        xml.writeTextElement("key", key);
        writeValue(xml, value);
    }
    // Also closes the open "dict" and "plist" elements.
    xml.writeEndDocument();
    return bytes;
}

QString TestMac::install(const TestApp& app)
{
    QVariantMap info = {{"CFBundleIdentifier", app.bundleID}, {"CFBundleName", app.name}};
    // Comes second so that the app's own entries replace the defaults of the same key.
    info.insert(app.info);
    write(bundleInfoPath(app.path()), xmlPropertyList(info));
    return app.path();
}

QString TestMac::addLaunchItem(const QString& label, const QStringList& arguments, const QString& launchFolder)
{
    const QString path = launchFolder + '/' + label + ".plist";
    write(path, xmlPropertyList({{"Label", label}, {"ProgramArguments", arguments}, {"RunAtLoad", true}}));
    return path;
}

QString TestMac::installMainBundle(const QVariantMap& info, const QString& appFolder)
{
    TestApp app = {"app.halvorin.Halvorin", "Halvorin", appFolder,
        {{"CFBundleShortVersionString", "1.0"}, {"CFBundleVersion", "1"}}};
    // Given a CFBundleVersion of "7", this replaces the "1" and keeps the short version "1.0".
    app.info.insert(info);
    install(app);
    write(app.executable(), "#!/bin/sh\n", 0755);
    // The services were made before this bundle existed, so their main bundle is replaced by one
    // made from the new executable's native path.
    services.mainBundle = HostMainBundle(folder, {files.nativePath(app.executable())});
    return app.path();
}

void TestMac::setResource(const QString& fileName, const QByteArray& bytes)
{
    const auto installed = services.mainBundle.path();
    // `installMainBundle` runs only when there is no bundle yet, so an installed one keeps its
    // Info.plist.
    write((installed ? *installed : installMainBundle()) + "/Contents/Resources/" + fileName, bytes);
}

} // namespace halvorin::testing
