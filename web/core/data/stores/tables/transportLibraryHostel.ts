/** Stores of the transport, library and hostel tables. */
import type { StoreDefinition } from '../storeDefinition';

export const TRANSPORT_LIBRARY_HOSTEL_STORES: readonly StoreDefinition[] = [
  { name: 'library' },
  { name: 'transportation', label: 'Vehicles', sync: { admin: {} } },
  { name: 'vehicle_movements', json: ['location'], columns: { timestamp: 'timestamp_val' }, sync: { admin: {} } },
  { name: 'vehicle_assignments', sync: { admin: {} } },
  { name: 'trip_sessions', label: 'Trips', sync: { admin: {} } },
  { name: 'library_books', sync: { admin: {} } },
  { name: 'book_loans', json: ['borrower', 'issued_by'], columns: { book: 'book_id' }, sync: { admin: {} } },
  {
    name: 'wards',
    json: ['assistant_warden_ids'],
    columns: { warden: 'warden_id', assistantWardens: 'assistant_warden_ids' },
    label: 'Hostel wards',
    sync: { admin: {} },
  },
  { name: 'rooms', json: ['images'], columns: { ward: 'ward_id' }, label: 'Hostel rooms', sync: { admin: {} } },
  {
    name: 'room_allocations',
    columns: { room: 'room_id', ward: 'ward_id' },
    label: 'Hostel allocations',
    sync: { admin: {} },
  },
  { name: 'duty_rosters', columns: { ward: 'ward_id' }, label: 'Hostel duty rosters', sync: { admin: {} } },
  {
    name: 'activity_schedules',
    columns: { ward: 'ward_id', conductedBy: 'conducted_by_id' },
    label: 'Hostel activities',
    sync: { admin: {} },
  },
];
