-- The progress database as it ships ("database.sqlite", made from this script at build time).
-- No rows: a first launch is told by the missing Users row. The tables the game adds later
-- (SeasonGifts, MiniGames, OnlineMiniGames, ContentLocks) and the later Users and
-- OnlineMiniGames columns come from the launch migrations, so an old file and a new one take the
-- same road.
CREATE TABLE Worlds (id INTEGER PRIMARY KEY, position INTEGER, unlocked INTEGER DEFAULT 0);
CREATE TABLE Levels (id INTEGER PRIMARY KEY, world INTEGER, position INTEGER, stars INTEGER DEFAULT 0, skipped INTEGER DEFAULT 0);
CREATE TABLE Users (id INTEGER PRIMARY KEY, skips INTEGER DEFAULT 0, kill_count INTEGER DEFAULT 0, shot_count INTEGER DEFAULT 0, playing_time REAL DEFAULT 0, headshot_count INTEGER DEFAULT 0, tickets INTEGER DEFAULT 0);
CREATE TABLE PowerUps (id INTEGER PRIMARY KEY, type INTEGER, count INTEGER DEFAULT 0);
CREATE TABLE Operations_v3 (id INTEGER PRIMARY KEY, reference_id INTEGER, leaderboard_id TEXT, json TEXT, start_date REAL, end_date REAL, restarts INTEGER DEFAULT 0, completes INTEGER DEFAULT 0, progression INTEGER DEFAULT 0, best_progression INTEGER DEFAULT 0, score INTEGER DEFAULT 0, best_score INTEGER DEFAULT 0, stars INTEGER DEFAULT 0, best_stars INTEGER DEFAULT 0, playing INTEGER DEFAULT 0, bonus INTEGER DEFAULT 0, claimed INTEGER DEFAULT 0, popup INTEGER DEFAULT 0, in_progress INTEGER DEFAULT 0);
CREATE TABLE Opponents_v3 (id INTEGER PRIMARY KEY, operation_id INTEGER, user_id TEXT, display_name TEXT, location TEXT, lang TEXT, avatar_url TEXT, score INTEGER DEFAULT 0);
CREATE TABLE Offers (id INTEGER PRIMARY KEY, start_date REAL, end_date REAL, json TEXT, reference_id INTEGER);
