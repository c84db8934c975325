#pragma once
// Sign-in against the host's users, kept in the data folder's database: the gateway checks a
// code and password there before it starts a host for the user.

#include <string>

#include "web/gateway.h"

namespace qm::web {

// Opens the data folder's database (creating it with the demo records when there is none, as
// the host does) and answers a verifier over its users. Raises std::runtime_error when the
// database cannot be opened.
UserVerifier MakeUserVerifier(const std::string& data_dir);

}  // namespace qm::web
