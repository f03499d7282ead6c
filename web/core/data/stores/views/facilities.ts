/** Read-only stores over the finance, facility, community, transport, library and hostel views. */
import type { StoreDefinition } from '../storeDefinition';

export const FACILITIES_VIEW_STORES: readonly StoreDefinition[] = [
  { name: 'payments_with_details', view: {} },
  { name: 'student_payments', view: {} },
  { name: 'invoices_with_details', view: {} },
  { name: 'expenses_with_details', view: {} },
  { name: 'award_assignments_with_details', view: {}, json: ['awardee', 'award', 'session', 'term'] },
  { name: 'clubs_with_patron', view: {} },
  { name: 'equipment_with_units', view: {} },
  { name: 'equipment_assignments_with_details', view: {} },
  {
    name: 'vote_sessions_with_details',
    view: {},
    json: ['applicable_to', 'duration', 'vote_session_model', 'nominees', 'result', 'vote_records', 'session', 'term'],
  },
  { name: 'vehicle_movements_with_vehicle', view: {} },
  { name: 'library_books_with_details', view: {} },
  { name: 'book_loans_with_details', view: {}, json: ['book', 'borrower', 'issued_by'] },
  { name: 'wards_with_details', view: {}, json: ['assistant_warden_ids', 'warden'] },
  { name: 'rooms_with_details', view: {}, json: ['ward', 'occupants', 'images'] },
  { name: 'room_allocations_with_details', view: {}, json: ['room', 'ward', 'student'] },
  { name: 'duty_rosters_with_details', view: {}, json: ['ward', 'staff'] },
  { name: 'activity_schedules_with_details', view: {}, json: ['ward', 'conducted_by'] },
  {
    name: 'transportation_with_details',
    view: {},
    json: ['active_driver', 'active_assignments', 'last_known_location', 'current_trip'],
  },
  { name: 'trip_sessions_with_details', view: {}, json: ['vehicle', 'driver'] },
  { name: 'vehicle_assignments_with_details', view: {}, json: ['vehicle', 'staff'] },
  { name: 'facilities_with_details', view: {} },
  // The scholarship screens read this view as a store; without an entry every such read would fail.
  { name: 'scholarships_with_details', view: {}, json: ['student', 'awarded_by_resolved'] },
];
