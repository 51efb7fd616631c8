/*
 * Turns a privacy service into the address that opens its pane in System Settings, by adding the
 * pane's anchor to a fixed prefix.
 */
#include "store/Enumerations.h"

namespace halvorin {

namespace {

const char* settingsAnchor(TCCService service)
{
    switch (service) {
    case TCCService::allFiles: return "Privacy_AllFiles";
    case TCCService::accessibility:
    case TCCService::postEvent: return "Privacy_Accessibility";
    case TCCService::screenCapture: return "Privacy_ScreenCapture";
    case TCCService::listenEvent: return "Privacy_ListenEvent";
    case TCCService::appleEvents: return "Privacy_Automation";
    case TCCService::camera: return "Privacy_Camera";
    case TCCService::microphone: return "Privacy_Microphone";
    }
    // Callers must pass a listed case: any other value ends up here, which is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

QString settingsURL(TCCService service)
{
    return QString("x-apple.systempreferences:com.apple.preference.security?") + settingsAnchor(service);
}

} // namespace halvorin
