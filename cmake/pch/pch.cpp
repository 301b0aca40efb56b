// Hosts the precompiled headers that every target reuses.
