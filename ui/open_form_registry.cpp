/*
 * Keeps the installed command-package registry in a file-local pointer; null until
 * SetOpenFormRegistry sets one.
 */
#include "ui/open_form_registry.h"

namespace qm {
namespace {
IOpenFormRegistry* g_registry = nullptr;
}  // namespace

void SetOpenFormRegistry(IOpenFormRegistry* registry) { g_registry = registry; }

IOpenFormRegistry* OpenFormRegistry() { return g_registry; }

}  // namespace qm
