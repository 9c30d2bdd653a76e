// Keeps a folder's library valid while the folder has no source of its own yet.
