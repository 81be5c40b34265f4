#pragma once
// The few device services the shared utilities reach: the system clipboard and the advertising
// identifier. The game binds the real implementation to the engine when it starts; until then (and in the
// rules' tests and tools) a stand-in answers: a clipboard held in memory and an identifier drawn
// once per run.
#include <string>

namespace velmora {

class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // Puts `text` on the system clipboard.
    virtual void copyToClipboard(const std::string& text) = 0;
    // The clipboard's text now (empty when it holds none).
    virtual std::string clipboardText() const = 0;
    // The device's advertising identifier; empty when the device offers none.
    virtual std::string advertisingId() const = 0;
};

// The stand-in: the clipboard is a string of this object, the identifier a random version-4 UUID
// drawn when the object is made.
class StandInPlatformServices : public PlatformServices {
public:
    StandInPlatformServices();

    void copyToClipboard(const std::string& text) override { clipboard_ = text; }
    std::string clipboardText() const override { return clipboard_; }
    std::string advertisingId() const override { return advertisingId_; }

private:
    std::string clipboard_;
    std::string advertisingId_;
};

// The services in use now. Never null: without an installed one it is a stand-in made on first use.
PlatformServices& platformServices();
// Installs `services` (not owned; it must outlive its use); null goes back to the stand-in.
void setPlatformServices(PlatformServices* services);

}  // namespace velmora
