/*
 * Holds a template by path or by pointer, loading a path through Resources on first use and
 * retrying while the result is null.
 */
#include "platform/scene/TemplateRef.h"

#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"

namespace df {

TemplateRef::TemplateRef(std::shared_ptr<const Template> t) : _template(std::move(t)) {}

const Template* TemplateRef::Get() const { return Shared().get(); }

std::shared_ptr<const Template> TemplateRef::Shared() const {
    if (!_template && !_path.empty()) _template = Resources::Load(_path);
    return _template;
}

}  // namespace df
