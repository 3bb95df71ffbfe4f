#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace df {

class BlackPanel;

/// A full-screen panel the screen manager swaps in and out.
class UiScreen {
public:
    virtual ~UiScreen() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// How a swap of screens looks. AnimateOut covers the screen and calls back once it is covered,
/// which is when the screens change under it; AnimateIn uncovers it again.
class ScreenTransition {
public:
    virtual ~ScreenTransition() = default;
    virtual void AnimateIn() = 0;
    virtual void AnimateOut(std::function<void()> completeCallback) = 0;
};

/// Nothing to see: the swap happens at once.
class InstantScreenTransition : public ScreenTransition {
public:
    void AnimateIn() override {}
    void AnimateOut(std::function<void()> completeCallback) override {
        if (completeCallback) completeCallback();
    }
};

/// A fade through black: the screens swap at the darkest moment while the black starts to clear.
class BlackPanelScreenTransition : public ScreenTransition {
public:
    explicit BlackPanelScreenTransition(BlackPanel& panel) : _panel(panel) {}
    void AnimateIn() override;
    void AnimateOut(std::function<void()> completeCallback) override;

private:
    BlackPanel& _panel;
    std::function<void()> _callback;
};

/// The stack of shown screens, looked up by key. A screen shown over another without hiding it
/// stays underneath and becomes current again when the one above is hidden.
class ScreenManager {
public:
    using Callback = std::function<void()>;

    void RegisterScreen(const std::string& screenKey, UiScreen& screen);
    void RegisterTransition(const std::string& transitionKey, std::shared_ptr<ScreenTransition> transition);
    bool HasScreen(const std::string& screenKey) const { return _screensRegistry.count(screenKey) != 0; }

    /// Throws std::invalid_argument for an unknown screen or transition key.
    void ShowScreen(const std::string& screenKey, const std::string& transitionKey, Callback screenShowCallback,
                    Callback screenHideCallback, bool hideCurrentScreen);
    void ShowScreen(const std::string& screenKey, const std::string& transitionKey, bool hideCurrentScreen) {
        ShowScreen(screenKey, transitionKey, {}, {}, hideCurrentScreen);
    }
    void HideCurrentScreen(const std::string& transitionKey, Callback hideCallback);
    void HideCurrentScreen(const std::string& transitionKey);

    UiScreen* GetCurrentScreen() const { return _screens.empty() ? nullptr : _screens.back(); }
    /// The key the current screen was registered under; empty when none is shown.
    std::string CurrentScreenKey() const;
    size_t Depth() const { return _screens.size(); }

private:
    UiScreen& FindScreen(const std::string& key) const;
    ScreenTransition& FindTransition(const std::string& key) const;

    std::vector<UiScreen*> _screens;
    std::map<std::string, UiScreen*> _screensRegistry;
    std::map<std::string, std::shared_ptr<ScreenTransition>> _transitionsRegistry;
    Callback _screenHideCallback;
};

}  // namespace df
