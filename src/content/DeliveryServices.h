#pragma once
// The content-delivery objects that live for the whole run, made once on the
// persistent root: the downloader, the update-prompt fetch and the scene
// transition. Safe to call again; later calls do nothing.
namespace content {

void EnsureDeliveryServices();

}  // namespace content
