#pragma once
// The device around the game: opening links outside the app, sharing text, the clipboard, the device's
// model and language, the advertising identifier, the link the app was opened with, quitting.
//
// DesktopPlatform is the real one on a desktop; FakePlatform records what the game asked for and gives
// the answers a test sets.

#include <functional>
#include <string>
#include <vector>

namespace velmora {

class Platform {
public:
    virtual ~Platform() = default;
    // Opens a web page or store page outside the game. Only http and https links are opened.
    virtual bool openUrl(const std::string& url) = 0;
    // Offers a text to other apps: true when the system's share sheet took it, false when it was
    // copied to the clipboard instead (the desktop, a browser without a share sheet).
    virtual bool shareText(const std::string& subject, const std::string& text) = 0;
    virtual void setClipboard(const std::string& text) = 0;
    virtual std::string clipboard() = 0;
    virtual std::string deviceModel() = 0;
    // The system language as a code: "ko", "en", ...
    virtual std::string systemLanguage() = 0;
    virtual std::string advertisingId() = 0;
    // The deep link the app was opened with, or "".
    virtual std::string deepLink() = 0;
    virtual void keepScreenOn(bool on) = 0;
    // Asks the app to end (the engine's loop stops at the end of the frame).
    virtual void quit() = 0;

    // Set by the engine: what quit() does.
    std::function<void()> onQuit;
};

// True for the links the game may hand to the system: http:// or https:// with a host, no spaces or
// control characters.
bool isOpenableUrl(const std::string& url);
// Lets isOpenableUrl also take the game's own pages shipped with it: ".html" files directly under
// `fileUrlFolder` ("file:///…/site/"), nothing above or beside it. Empty: none.
void allowLocalPages(std::string fileUrlFolder);

class DesktopPlatform : public Platform {
public:
    // With launchLinks false (headless) links are logged, not opened.
    DesktopPlatform(bool launchLinks, std::string deepLink, std::string languageOverride);
    bool openUrl(const std::string& url) override;
    bool shareText(const std::string& subject, const std::string& text) override;
    void setClipboard(const std::string& text) override;
    std::string clipboard() override;
    std::string deviceModel() override;
    std::string systemLanguage() override;
    std::string advertisingId() override;
    std::string deepLink() override { return deepLink_; }
    void keepScreenOn(bool on) override;
    void quit() override;

    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    bool launch_;
    std::string deepLink_, language_;
    std::string memoryClipboard_;
    std::vector<std::string> opened_;
};

class FakePlatform : public Platform {
public:
    bool openUrl(const std::string& url) override;
    bool shareText(const std::string& subject, const std::string& text) override;
    void setClipboard(const std::string& text) override { clipboardText = text; }
    std::string clipboard() override { return clipboardText; }
    std::string deviceModel() override { return model; }
    std::string systemLanguage() override { return language; }
    std::string advertisingId() override { return adId; }
    std::string deepLink() override { return link; }
    void keepScreenOn(bool on) override { screenKeptOn = on; }
    void quit() override;

    std::vector<std::string> opened, shared;
    bool shareSheet = false;  // a share sheet takes what is shared (else it goes to the clipboard)
    std::string clipboardText, model = "Test Device", language = "ko", adId = "00000000-0000-0000-0000-000000000000",
                               link;
    bool screenKeptOn = false;
    int quitCalls = 0;
};

}  // namespace velmora
