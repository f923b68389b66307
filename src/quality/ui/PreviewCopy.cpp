/*
 * Passes stored bytes to the run's PreviewFolder and turns its RecordRefusal into a message on
 * screen, so a caller only has to test for nullopt.
 */
#include "quality/ui/PreviewCopy.h"

#include "platform/widgets/DialogService.h"
#include "quality/PreviewFolder.h"
#include "quality/RecordRefusal.h"

namespace quality {

std::optional<QString> writePreviewCopy(const QByteArray& bytes, const QString& suffix)
{
    if (bytes.isEmpty())
        return QString();
    try {
        return PreviewFolder::ofRun().write(bytes, suffix);
    } catch (const RecordRefusal& refusal) {
        platform::tellError(refusal.message());
    }
    return std::nullopt;
}

} // namespace quality
