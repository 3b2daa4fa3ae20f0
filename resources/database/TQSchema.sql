-- The application database: every table the program reads or writes.
-- Applied to a new or empty database file, and at build time to default.db.
-- Every statement may run on a file that already has some of the objects.
-- Comments stand only between statements.

-- Users, their base rights (the seven *OP/AlarmConfig columns) and the user
-- tree. The first seven columns keep this order: "select *" reads them by
-- position.
CREATE TABLE IF NOT EXISTS TUser (
  ID INTEGER PRIMARY KEY ASC,
  Name TEXT,
  Password TEXT,
  Type INTEGER,
  ParentUserID INTEGER REFERENCES TUser (ID) ON DELETE CASCADE,
  LoginTimes INTEGER,
  LastLoginTime TEXT,
  DeviceOP INTEGER,
  GroupOP INTEGER,
  LogOP INTEGER,
  EmapOP INTEGER,
  LocalRecordSchuOP INTEGER,
  AlarmConfig INTEGER,
  GetReportOP INTEGER,
  AutoLoginToken TEXT
);

CREATE TABLE IF NOT EXISTS TGroup (
  ID INTEGER NOT NULL PRIMARY KEY ASC,
  Name TEXT,
  OrderNum INTEGER
);

CREATE TABLE IF NOT EXISTS TDevice (
  ID INTEGER NOT NULL PRIMARY KEY ASC,
  Address TEXT,
  Port INTEGER,
  User TEXT,
  Password TEXT,
  ChannelNum INTEGER,
  Name TEXT,
  DeviceID TEXT,
  IDType INTEGER,
  IsVirtualDevice INTEGER,
  FactoryType INTEGER
);

CREATE TABLE IF NOT EXISTS TGroupDevice (
  ID INTEGER PRIMARY KEY ASC,
  Name TEXT,
  DeviceID INTEGER REFERENCES TDevice (ID) ON DELETE CASCADE,
  GroupID INTEGER REFERENCES TGroup (ID) ON DELETE CASCADE,
  OrderNum INTEGER
);

CREATE TABLE IF NOT EXISTS TGroupChannel (
  ID INTEGER PRIMARY KEY ASC,
  Name TEXT,
  GroupDeviceID INTEGER REFERENCES TGroupDevice (ID) ON DELETE CASCADE,
  NO INTEGER,
  StreamType INTEGER,
  StreamContent INTEGER,
  StreamProtocol INTEGER,
  OrderNum INTEGER,
  VirtualChID INTEGER
);

CREATE TABLE IF NOT EXISTS TDeviceRight (
  UserID INTEGER REFERENCES TUser (ID) ON DELETE CASCADE,
  DeviceID INTEGER REFERENCES TDevice (ID) ON DELETE CASCADE,
  DeviceConfig INTEGER,
  Dualtalk INTEGER
);

CREATE TABLE IF NOT EXISTS TChannelRight (
  UserID INTEGER REFERENCES TUser (ID) ON DELETE CASCADE,
  GroupChannelID INTEGER REFERENCES TGroupChannel (ID) ON DELETE CASCADE,
  LiveView INTEGER,
  PTZControl INTEGER,
  Capture INTEGER,
  Record INTEGER,
  Playback INTEGER,
  DownloadRecord INTEGER,
  RemoteRecord INTEGER,
  LocalPlayBack INTEGER
);

-- Members of virtual devices; the devices model removes them itself.
CREATE TABLE IF NOT EXISTS TVirtualChannel (
  ID INTEGER PRIMARY KEY ASC,
  VirtualDeviceID INTEGER,
  RealDeviceID INTEGER,
  ChannelNo INTEGER,
  RowNo INTEGER
);

-- Strategy ids are never handed out twice: the times of a deleted strategy
-- stay behind and must not attach to a later one.
CREATE TABLE IF NOT EXISTS TLocalRecordStrategy (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT,
  LocalRecordStreamType INTEGER,
  SwitchFileTime INTEGER
);

CREATE TABLE IF NOT EXISTS TLocalRecordStrategyTime (
  ID INTEGER PRIMARY KEY ASC,
  weekDay INTEGER,
  NomalRecord INTEGER,
  MotionRecord INTEGER,
  AlarmRecord INTEGER,
  StrategyID INTEGER
);

CREATE TABLE IF NOT EXISTS TLocalRecordSchedule (
  ChannelID INTEGER,
  StrategyID INTEGER,
  IsChecked INTEGER,
  IsStart INTEGER
);

CREATE TABLE IF NOT EXISTS TLocalRecordFileInfo (
  ID INTEGER PRIMARY KEY ASC,
  GroupDevId INTEGER,
  ChannelId INTEGER,
  filePath TEXT,
  SaveTime TEXT,
  StartTime TEXT,
  EndTime TEXT
);

CREATE TABLE IF NOT EXISTS TSystemLog (
  ID INTEGER PRIMARY KEY ASC,
  UserID INTEGER REFERENCES TUser (ID) ON DELETE CASCADE,
  HappenTime DATETIME,
  LogType INTEGER,
  Content TEXT,
  Comment TEXT
);

CREATE TABLE IF NOT EXISTS TOperationLog (
  ID INTEGER PRIMARY KEY ASC,
  UserID INTEGER REFERENCES TUser (ID) ON DELETE CASCADE,
  GroupID INTEGER REFERENCES TGroup (ID) ON DELETE CASCADE,
  GroupDeviceID INTEGER REFERENCES TGroupDevice (ID) ON DELETE CASCADE,
  GroupChannelID INTEGER REFERENCES TGroupChannel (ID) ON DELETE CASCADE,
  HappenTime DATETIME,
  LogType INTEGER,
  Content TEXT,
  Comment TEXT
);

CREATE TABLE IF NOT EXISTS TAlarmLog (
  ID INTEGER PRIMARY KEY ASC,
  UserID INTEGER REFERENCES TUser (ID) ON DELETE CASCADE,
  GroupID INTEGER REFERENCES TGroup (ID) ON DELETE CASCADE,
  GroupDeviceID INTEGER REFERENCES TGroupDevice (ID) ON DELETE CASCADE,
  GroupChannelID INTEGER REFERENCES TGroupChannel (ID) ON DELETE CASCADE,
  HappenTime DATETIME,
  LogType INTEGER,
  Content INTEGER,
  Comment TEXT
);

CREATE TABLE IF NOT EXISTS TAlarmConfigStrategy (
  ID INTEGER PRIMARY KEY ASC,
  Name TEXT
);

CREATE TABLE IF NOT EXISTS TChannelAlarmStrategy (
  ChannelID INTEGER,
  StrategyID INTEGER
);

-- The configurations of a strategy go with it.
CREATE TABLE IF NOT EXISTS TAlarmConfig (
  ID INTEGER PRIMARY KEY ASC,
  StrategyID INTEGER REFERENCES TAlarmConfigStrategy (ID) ON DELETE CASCADE,
  TriggerCapture INTEGER,
  TriggerRecord INTEGER,
  TriggerRecordTime INTEGER,
  TriggerPopup INTEGER,
  TriggerPopupTime INTEGER,
  TriggerSound INTEGER,
  SoundFilePath TEXT,
  CapturePicCount INTEGER,
  AlarmType INTEGER
);

CREATE TABLE IF NOT EXISTS TEmap (
  ID INTEGER PRIMARY KEY ASC,
  Name TEXT,
  Path TEXT,
  ZoomRate REAL,
  CoordinateX REAL,
  CoordinateY REAL,
  Width REAL,
  Height REAL
);

-- Objects lie on one map and hot regions link another: both go with the map.
CREATE TABLE IF NOT EXISTS TEmapObject (
  ID INTEGER PRIMARY KEY ASC,
  CoordinateX REAL,
  CoordinateY REAL,
  Type INTEGER,
  EmapID INTEGER REFERENCES TEmap (ID) ON DELETE CASCADE,
  ChannelID INTEGER,
  LinkMapID INTEGER REFERENCES TEmap (ID) ON DELETE CASCADE,
  Name TEXT,
  ColorName TEXT
);

-- Every administrator gets full rights on each new device and group channel.
CREATE TRIGGER IF NOT EXISTS Insert_Device AFTER INSERT ON TDevice
BEGIN
  INSERT INTO TDeviceRight(UserID, DeviceID, DeviceConfig, Dualtalk)
  SELECT ID, new.ID, 1, 1 FROM TUser WHERE TUser.type = 1;
END;

CREATE TRIGGER IF NOT EXISTS Insert_GroupChannel AFTER INSERT ON TGroupChannel
BEGIN
  INSERT INTO TChannelRight(UserID, GroupChannelID, LiveView, PTZControl, Capture, Record, Playback, DownloadRecord, RemoteRecord, LocalPlayBack)
  SELECT ID, new.ID, 1, 1, 1, 1, 1, 1, 1, 1 FROM TUser WHERE TUser.type = 1;
END;

-- Cascading deletes and rights lookups go through these columns; without an
-- index, deleting one channel would scan every log row.
CREATE INDEX IF NOT EXISTS IdxUserParent ON TUser (ParentUserID);
-- A new device's key is looked up before it is stored; without these, adding
-- a long device list would read the whole table once per device.
CREATE INDEX IF NOT EXISTS IdxDeviceAddress ON TDevice (Address, Port);
CREATE INDEX IF NOT EXISTS IdxDeviceDeviceID ON TDevice (DeviceID);
CREATE INDEX IF NOT EXISTS IdxGroupDeviceDevice ON TGroupDevice (DeviceID);
CREATE INDEX IF NOT EXISTS IdxGroupDeviceGroup ON TGroupDevice (GroupID);
CREATE INDEX IF NOT EXISTS IdxGroupChannelDevice ON TGroupChannel (GroupDeviceID);
CREATE INDEX IF NOT EXISTS IdxDeviceRightUser ON TDeviceRight (UserID, DeviceID);
CREATE INDEX IF NOT EXISTS IdxDeviceRightDevice ON TDeviceRight (DeviceID);
CREATE INDEX IF NOT EXISTS IdxChannelRightUser ON TChannelRight (UserID, GroupChannelID);
CREATE INDEX IF NOT EXISTS IdxChannelRightChannel ON TChannelRight (GroupChannelID);
-- A log search names a user or a place and a span of time: each of these
-- indexes finds a place's rows of the span, newest first, without reading
-- the rest of the table, so a search costs what it finds however long the
-- log has grown. The same list is made in older files as a log table is
-- first opened (TQLogTable).
CREATE INDEX IF NOT EXISTS IdxSystemLogUserTime ON TSystemLog (UserID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxSystemLogTime ON TSystemLog (HappenTime);
CREATE INDEX IF NOT EXISTS IdxOperationLogUserTime ON TOperationLog (UserID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxOperationLogGroupTime ON TOperationLog (GroupID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxOperationLogGroupDeviceTime ON TOperationLog (GroupDeviceID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxOperationLogChannelTime ON TOperationLog (GroupChannelID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxOperationLogTime ON TOperationLog (HappenTime);
CREATE INDEX IF NOT EXISTS IdxAlarmLogUserTime ON TAlarmLog (UserID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxAlarmLogGroupTime ON TAlarmLog (GroupID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxAlarmLogGroupDeviceTime ON TAlarmLog (GroupDeviceID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxAlarmLogChannelTime ON TAlarmLog (GroupChannelID, HappenTime);
CREATE INDEX IF NOT EXISTS IdxAlarmLogTime ON TAlarmLog (HappenTime);
CREATE INDEX IF NOT EXISTS IdxAlarmConfigStrategy ON TAlarmConfig (StrategyID);
CREATE INDEX IF NOT EXISTS IdxEmapObjectMap ON TEmapObject (EmapID);
CREATE INDEX IF NOT EXISTS IdxEmapObjectLink ON TEmapObject (LinkMapID);
