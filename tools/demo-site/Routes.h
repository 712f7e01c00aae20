#pragma once

namespace httplib {
class Server;
}

namespace kavlora::demo {

class PrescriptionBook;

/// Answers the site's addresses under /eczane from `book`, which must outlive
/// the server.
void AddRoutes(httplib::Server& server, PrescriptionBook& book);

}  // namespace kavlora::demo
