// The embedded formula database resource (:/STORM) is attached to this library.
