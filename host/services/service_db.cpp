/*
 * Gives host services the embedded database's connection, and a logging call that does nothing
 * when the context has no log.
 */
#include "host/services/service_db.h"

#include "host/services/embedded_database.h"
#include "platform/text/error.h"

namespace qm::host {

Connection& ServiceDb(HostContext& context) {
    // A database of any other kind, or none, raises.
    auto* embedded = dynamic_cast<EmbeddedHostDatabase*>(context.Database.get());
    if (!embedded) throw Error("数据库未连接.");
    return embedded->Db();
}

void HostLogWrite(HostContext& context, int32_t level, const std::string& source,
                  const std::string& action, const std::string& text) {
    if (context.Log) context.Log->Write(level, context.ProductName, source, action, text);
}

}  // namespace qm::host
