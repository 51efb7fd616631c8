/*
 * Gives each privacy service its fixed English name, and words an Automation grant by its target;
 * for the other services the target name is ignored.
 */
#include "engine/ServiceLabels.h"

namespace halvorin {

QString serviceLabel(TCCService service)
{
    // A new service needs a case here, since reaching `Q_UNREACHABLE` is undefined behaviour.
    switch (service) {
    case TCCService::allFiles: return "Full Disk Access";
    case TCCService::accessibility: return "Accessibility";
    case TCCService::screenCapture: return "Screen Recording";
    case TCCService::listenEvent: return "Input Monitoring";
    case TCCService::postEvent: return "Keystroke control";
    case TCCService::appleEvents: return "Automation";
    case TCCService::camera: return "Camera";
    case TCCService::microphone: return "Microphone";
    }
    Q_UNREACHABLE();
}

QString grantLabel(TCCService service, const QString& targetName)
{
    return service == TCCService::appleEvents ? "control of " + targetName : serviceLabel(service);
}

MacText grantLabel(TCCService service, const MacText& targetName)
{
    // The explicit `MacText` gives both branches one type.
    return service == TCCService::appleEvents ? "control of " + targetName : MacText(serviceLabel(service));
}

} // namespace halvorin
