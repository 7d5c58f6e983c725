/*
 * Registers the Qt resource collection named resources when called.
 */
#include "resources/resources.h"

#include <QtGlobal>

void InitQuorvelResources() {
  // The macro must be expanded outside any namespace.
  Q_INIT_RESOURCE(resources);
}
