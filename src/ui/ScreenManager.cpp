/*
 * Keeps a stack of shown screens and changes it inside the transition's completion callback, so
 * the swap happens when the transition says so. Keys are resolved before a transition starts, so
 * an unknown one throws with the stack untouched. The hide callback has a single slot: showing a
 * screen fills it, and hiding one empties it.
 */
#include "ui/ScreenManager.h"

#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"
#include "ui/BlackPanel.h"

namespace df {

void BlackPanelScreenTransition::AnimateIn() { _panel.FadeIn(); }

void BlackPanelScreenTransition::AnimateOut(std::function<void()> completeCallback) {
    _callback = std::move(completeCallback);
    _panel.FadeOut([this] {
        _panel.FadeIn();
        // Taken first: the callback may start another fade through this same transition.
        if (auto callback = std::exchange(_callback, nullptr)) callback();
    });
}

// The first registration of a key wins; a duplicate is logged and dropped. Just the address is
// stored, so the screen must outlive its use here.
void ScreenManager::RegisterScreen(const std::string& screenKey, UiScreen& screen) {
    if (!_screensRegistry.emplace(screenKey, &screen).second) Log::Error("Duplicate screen: " + screenKey);
}

void ScreenManager::RegisterTransition(const std::string& transitionKey, std::shared_ptr<ScreenTransition> transition) {
    if (!_transitionsRegistry.emplace(transitionKey, std::move(transition)).second)
        Log::Error("Duplicate transition: " + transitionKey);
}

UiScreen& ScreenManager::FindScreen(const std::string& key) const {
    auto it = _screensRegistry.find(key);
    if (it == _screensRegistry.end()) throw std::invalid_argument("Invalid screen key: " + key);
    return *it->second;
}

ScreenTransition& ScreenManager::FindTransition(const std::string& key) const {
    auto it = _transitionsRegistry.find(key);
    // A null transition can be registered, and is treated here like an unknown key.
    if (it == _transitionsRegistry.end() || !it->second) throw std::invalid_argument("Invalid transition key: " + key);
    return *it->second;
}

std::string ScreenManager::CurrentScreenKey() const {
    UiScreen* current = GetCurrentScreen();
    // The map is sorted, so a screen registered under two keys reports the alphabetically first.
    for (const auto& [key, screen] : _screensRegistry)
        if (screen == current && current) return key;
    return {};
}

void ScreenManager::ShowScreen(const std::string& screenKey, const std::string& transitionKey, Callback screenShowCallback,
                               Callback screenHideCallback, bool hideCurrentScreen) {
    UiScreen& screen = FindScreen(screenKey);
    ScreenTransition& transition = FindTransition(transitionKey);
    _screenHideCallback = std::move(screenHideCallback);
    transition.AnimateOut([this, &screen, show = std::move(screenShowCallback), hideCurrentScreen] {
        if (hideCurrentScreen && !_screens.empty()) {
            UiScreen* current = _screens.back();
            // Popped before Hide runs, so Hide already sees the screen beneath as current.
            _screens.pop_back();
            current->Hide();
        }
        // Runs before the push, so the new screen is not yet current inside this callback.
        if (show) show();
        _screens.push_back(&screen);
        screen.Show();
    });
}

void ScreenManager::HideCurrentScreen(const std::string& transitionKey, Callback hideCallback) {
    // Checks the key first, so a throw leaves the stored callback alone.
    FindTransition(transitionKey);
    _screenHideCallback = std::move(hideCallback);
    HideCurrentScreen(transitionKey);
}

void ScreenManager::HideCurrentScreen(const std::string& transitionKey) {
    ScreenTransition& transition = FindTransition(transitionKey);
    transition.AnimateOut([this] {
        if (!_screens.empty()) {
            UiScreen* current = _screens.back();
            _screens.pop_back();
            current->Hide();
        } else {
            Log::Error("Trying to hide screen when no active screen was set");
        }
        // Emptied before the call, so a callback that shows another screen can store a new hide
        // callback without losing it. It runs even when the stack was empty.
        if (auto callback = std::exchange(_screenHideCallback, nullptr)) callback();
    });
}

}  // namespace df
