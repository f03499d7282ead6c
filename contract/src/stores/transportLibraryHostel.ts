/** Synced stores: transport, the library and the hostel. */
import type { StoreDescription } from './storeDescription.js';

export const TRANSPORT_LIBRARY_HOSTEL_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  {
    name: 'transportation',
    type: 'Transportation',
    label: 'Vehicles',
    selection:
      'name, description, type, _deleted, deletedAt, id, updatedAt, school {id}, registrationNumber, seatingCapacity, driver {id}, route, status, lastInspectionDate, odometerReading',
    admin: { place: 290, pull: 'Transportation', push: 'Transportation' },
  },
  {
    name: 'vehicle_movements',
    type: 'VehicleMovement',
    fields: { location: 'json', timestamp: { kind: 'text', column: 'timestamp_val' } },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, vehicle {id}, event, timestamp, location {latitude, longitude, description}',
    admin: { place: 300, pull: 'VehicleMovement', push: 'VehicleMovement' },
  },
  {
    name: 'vehicle_assignments',
    type: 'VehicleAssignment',
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, vehicle {id}, staff {id}, role, startDate, endDate, status, notes',
    admin: { place: 370, pull: 'VehicleAssignment', push: 'VehicleAssignment' },
  },
  {
    name: 'trip_sessions',
    type: 'TripSession',
    label: 'Trips',
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, vehicle {id}, driver {id}, route, purpose, startTime, endTime, startOdometer, endOdometer, fuelUsed, passengerCount, status, issuesReported, notes',
    admin: { place: 380, pull: 'TripSession', push: 'TripSession' },
  },
  {
    name: 'library_books',
    type: 'LibraryBook',
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, title, author, isbn, category, publisher, publicationYear, totalCopies, image, status',
    admin: { place: 350, pull: 'Library', push: 'Library' },
  },
  {
    name: 'book_loans',
    type: 'BookLoan',
    fields: { borrower: 'json', issuedBy: 'json', book: { kind: 'reference', column: 'book_id' } },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, book {id}, borrower {id, model}, issuedBy {id, model}, dateBorrowed, dueDate, dateReturned, status, conditionOnReturn, notes',
    admin: { place: 360, pull: 'BookLoan', push: 'BookLoan' },
  },
  {
    name: 'wards',
    type: 'Ward',
    label: 'Hostel wards',
    fields: {
      assistantWardens: { kind: 'json', column: 'assistant_warden_ids' },
      warden: { kind: 'reference', column: 'warden_id' },
    },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, name, sex, warden {id}, assistantWardens {id}, description, status',
    admin: { place: 390, pull: 'Ward', push: 'Ward' },
  },
  {
    name: 'rooms',
    type: 'Room',
    label: 'Hostel rooms',
    fields: { images: 'json', ward: { kind: 'reference', column: 'ward_id' } },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, roomNumber, floor, capacity, sex, status, notes, images',
    admin: { place: 400, pull: 'Room', push: 'Room' },
  },
  {
    name: 'room_allocations',
    type: 'RoomAllocation',
    label: 'Hostel allocations',
    fields: { room: { kind: 'reference', column: 'room_id' }, ward: { kind: 'reference', column: 'ward_id' } },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, room {id}, ward {id}, student {id}, session {id}, dateAllocated, dateVacated, status, notes',
    admin: { place: 410, pull: 'RoomAllocation', push: 'RoomAllocation' },
  },
  {
    name: 'duty_rosters',
    type: 'DutyRoster',
    label: 'Hostel duty rosters',
    fields: { ward: { kind: 'reference', column: 'ward_id' } },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, staff {id}, dutyType, date, startTime, endTime, status, report, submittedAt',
    admin: { place: 420, pull: 'DutyRoster', push: 'DutyRoster' },
  },
  {
    name: 'activity_schedules',
    type: 'ActivitySchedule',
    label: 'Hostel activities',
    fields: {
      ward: { kind: 'reference', column: 'ward_id' },
      conductedBy: { kind: 'reference', column: 'conducted_by_id' },
    },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, title, type, description, date, startTime, endTime, conductedBy {id}, status, report, submittedAt',
    admin: { place: 430, pull: 'ActivitySchedule', push: 'ActivitySchedule' },
  },
];
