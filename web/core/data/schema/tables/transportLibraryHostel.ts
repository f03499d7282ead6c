import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Vehicles of the school fleet. */
export const CREATE_TRANSPORTATION = `
CREATE TABLE IF NOT EXISTS transportation (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  registration_number TEXT NOT NULL,
  seating_capacity INTEGER NOT NULL,
  driver_id TEXT,
  route TEXT,
  status TEXT DEFAULT 'AVAILABLE',
  last_inspection_date TEXT,
  odometer_reading REAL,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_transport_school ON transportation (school_id);
`;

export const TRANSPORTATION_STEP_62 = `
ALTER TABLE transportation ADD COLUMN name TEXT;
ALTER TABLE transportation ADD COLUMN description TEXT;
ALTER TABLE transportation ADD COLUMN type TEXT DEFAULT 'Transportation';
`;

/** Recorded vehicle movements with location; the latest one is the vehicle's last known position. */
export const CREATE_VEHICLE_MOVEMENTS = `
CREATE TABLE IF NOT EXISTS vehicle_movements (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  vehicle_id TEXT NOT NULL,
  event TEXT NOT NULL,
  timestamp_val TEXT NOT NULL,
  driver_id TEXT,
  source TEXT DEFAULT 'mobile_app',
  location TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_vm_vehicle ON vehicle_movements (vehicle_id);
CREATE INDEX IF NOT EXISTS idx_vm_timestamp ON vehicle_movements (vehicle_id, timestamp_val);
`;

/** Assignment of staff to vehicles. */
export const CREATE_VEHICLE_ASSIGNMENTS = `
CREATE TABLE IF NOT EXISTS vehicle_assignments (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  vehicle_id TEXT NOT NULL,
  staff_id TEXT NOT NULL,
  role TEXT NOT NULL DEFAULT 'DRIVER',
  start_date TEXT,
  end_date TEXT,
  status TEXT NOT NULL DEFAULT 'ACTIVE',
  notes TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_va_vehicle ON vehicle_assignments (vehicle_id, status);
CREATE INDEX IF NOT EXISTS idx_va_staff ON vehicle_assignments (staff_id, status);
`;

/** Vehicle trips. */
export const CREATE_TRIP_SESSIONS = `
CREATE TABLE IF NOT EXISTS trip_sessions (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  vehicle_id TEXT NOT NULL,
  driver_id TEXT NOT NULL,
  route TEXT,
  purpose TEXT,
  start_time TEXT NOT NULL,
  end_time TEXT,
  start_odometer REAL,
  end_odometer REAL,
  fuel_used REAL,
  passenger_count REAL,
  status TEXT NOT NULL DEFAULT 'IN_PROGRESS',
  issues_reported TEXT,
  notes TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_trip_vehicle ON trip_sessions (vehicle_id, status);
CREATE INDEX IF NOT EXISTS idx_trip_driver ON trip_sessions (driver_id, start_time DESC);
`;

/** Earlier library catalogue (title, author, ISBN, copies); `library_books` is the catalogue with loans. */
export const CREATE_LIBRARY = `
CREATE TABLE IF NOT EXISTS library (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  title TEXT NOT NULL,
  author TEXT,
  isbn TEXT,
  copies_available INTEGER DEFAULT 1,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_library_school ON library (school_id);
`;

/** Library catalogue; available copies are computed from loans by `library_books_with_details`. */
export const CREATE_LIBRARY_BOOKS = `
CREATE TABLE IF NOT EXISTS library_books (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  title TEXT NOT NULL,
  author TEXT,
  isbn TEXT,
  category TEXT DEFAULT 'OTHER',
  publisher TEXT,
  publication_year INTEGER,
  total_copies INTEGER NOT NULL DEFAULT 1,
  image TEXT,
  status TEXT NOT NULL DEFAULT 'ACTIVE',
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_library_books_school ON library_books (school_id);
CREATE INDEX IF NOT EXISTS idx_library_books_title ON library_books (title);
`;

/** Loans of library books. */
export const CREATE_BOOK_LOANS = `
CREATE TABLE IF NOT EXISTS book_loans (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  book_id TEXT NOT NULL,
  borrower TEXT NOT NULL,
  issued_by TEXT,
  date_borrowed TEXT NOT NULL,
  due_date TEXT NOT NULL,
  date_returned TEXT,
  status TEXT NOT NULL DEFAULT 'BORROWED',
  condition_on_return TEXT,
  notes TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_book_loans_book ON book_loans (book_id, status);
CREATE INDEX IF NOT EXISTS idx_book_loans_due ON book_loans (status, due_date);
`;

/** Hostel wards (boarding houses). */
export const CREATE_WARDS = `
CREATE TABLE IF NOT EXISTS wards (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  sex TEXT DEFAULT 'MIXED',
  warden_id TEXT,
  assistant_warden_ids TEXT,
  description TEXT,
  status TEXT NOT NULL DEFAULT 'ACTIVE',
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_wards_school ON wards (school_id);
`;

/** Rooms of a ward. */
export const CREATE_ROOMS = `
CREATE TABLE IF NOT EXISTS rooms (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  ward_id TEXT NOT NULL,
  room_number TEXT NOT NULL,
  floor TEXT,
  capacity INTEGER NOT NULL DEFAULT 4,
  sex TEXT DEFAULT 'MIXED',
  status TEXT NOT NULL DEFAULT 'AVAILABLE',
  notes TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_rooms_ward ON rooms (ward_id, status);
CREATE INDEX IF NOT EXISTS idx_rooms_school ON rooms (school_id);
`;

export const ROOMS_STEP_114 = `
ALTER TABLE rooms ADD COLUMN images TEXT;
`;

/** Allocation of students to rooms. */
export const CREATE_ROOM_ALLOCATIONS = `
CREATE TABLE IF NOT EXISTS room_allocations (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  room_id TEXT NOT NULL,
  ward_id TEXT NOT NULL,
  student_id TEXT NOT NULL,
  session_id TEXT,
  date_allocated TEXT NOT NULL,
  date_vacated TEXT,
  status TEXT NOT NULL DEFAULT 'ACTIVE',
  notes TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_ra_room ON room_allocations (room_id, status);
CREATE INDEX IF NOT EXISTS idx_ra_student ON room_allocations (student_id, status);
CREATE INDEX IF NOT EXISTS idx_ra_ward ON room_allocations (ward_id, status);
`;

/** Duty rosters of hostel staff. */
export const CREATE_DUTY_ROSTERS = `
CREATE TABLE IF NOT EXISTS duty_rosters (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  ward_id TEXT NOT NULL,
  staff_id TEXT NOT NULL,
  duty_type TEXT DEFAULT 'GENERAL',
  date TEXT NOT NULL,
  start_time TEXT,
  end_time TEXT,
  status TEXT NOT NULL DEFAULT 'SCHEDULED',
  report TEXT,
  submitted_at TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_duty_ward ON duty_rosters (ward_id, date);
CREATE INDEX IF NOT EXISTS idx_duty_staff ON duty_rosters (staff_id, date);
`;

/** Scheduled hostel activities. */
export const CREATE_ACTIVITY_SCHEDULES = `
CREATE TABLE IF NOT EXISTS activity_schedules (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  ward_id TEXT,
  title TEXT NOT NULL,
  type TEXT DEFAULT 'OTHER',
  description TEXT,
  date TEXT NOT NULL,
  start_time TEXT,
  end_time TEXT,
  conducted_by_id TEXT,
  status TEXT NOT NULL DEFAULT 'SCHEDULED',
  report TEXT,
  submitted_at TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_activity_school ON activity_schedules (school_id, date);
CREATE INDEX IF NOT EXISTS idx_activity_ward ON activity_schedules (ward_id, date);
`;
