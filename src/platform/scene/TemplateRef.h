#pragma once

#include <memory>
#include <string>

namespace df {

class Template;

/// A field that names another template ("Balls/Ball"). Loaded on first use and shared.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : _path(std::move(path)) {}
    explicit TemplateRef(std::shared_ptr<const Template> t);

    const std::string& Path() const { return _path; }
    bool Empty() const { return _path.empty() && !_template; }
    explicit operator bool() const { return !Empty(); }
    /// The template, loading it through Resources when needed; nullptr (logged) when missing.
    const Template* Get() const;
    std::shared_ptr<const Template> Shared() const;

private:
    std::string _path;
    mutable std::shared_ptr<const Template> _template;
};

}  // namespace df
