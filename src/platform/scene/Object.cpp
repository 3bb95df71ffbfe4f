/*
 * Gives each Object its alive token and a process-wide id, from 1.
 */
#include "platform/scene/Object.h"

namespace df {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _alive(std::make_shared<int>(0)), _instanceId(g_nextInstanceId++) {}
Object::~Object() = default;

}  // namespace df
