/**
 * Views of finance, facilities, transport, library, hostel and community life:
 * paid amounts and balances, unit and occupancy counts, loan states, and
 * references that may point into several tables.
 *
 * "Today" is date('now') (UTC); stored ISO times are compared through date(x).
 */
import {
  type ViewDefinition,
  jsonArrayOf,
  jsonCount,
  live,
  refId,
  refModel,
  schoolObject,
  schoolOrTeacherRef,
  sessionObject,
  staffName,
  studentObject,
  termObject,
} from './sql.ts';

/** Maintenance logs of `itemIdExpr` that are still open. */
function openMaintenanceCount(itemIdExpr: string): string {
  return `(SELECT count(*) FROM maintenance_logs ml WHERE ml.item_id = ${itemIdExpr} AND ml.status IS NOT 'RESOLVED')`;
}

/** {id, name} of the ward `wardIdExpr`, or NULL. */
function wardObject(wardIdExpr: string): string {
  return `(SELECT json_object('id', w.id, 'name', w.name) FROM wards w WHERE w.id = ${wardIdExpr})`;
}

/** {id, name, registrationNumber} of the vehicle `vehicleIdExpr`, or NULL. */
function vehicleObject(vehicleIdExpr: string): string {
  return `(SELECT json_object('id', v.id, 'name', v.name, 'registrationNumber', v.registration_number) FROM transportation v WHERE v.id = ${vehicleIdExpr})`;
}

/** Successful, live payments of the invoice `invoiceIdExpr`; 0 when none. */
function amountPaidOn(invoiceIdExpr: string): string {
  return `(SELECT COALESCE(sum(p.amount), 0) FROM payments p
      WHERE p.invoice_id = ${invoiceIdExpr} AND p.status = 'SUCCESSFUL' AND ${live('p')})`;
}

/** A book loan's borrowed copy is overdue once its due day has passed. */
const LOAN_OVERDUE = `(bl.status = 'BORROWED' AND date(bl.due_date) < date('now'))`;

export const FINANCE_FACILITY_COMMUNITY_VIEWS: readonly ViewDefinition[] = [
  {
    name: 'payments_with_details',
    step: 120,
    select: `
SELECT p.id, p.school_id, p.student_id, p.invoice_id, p.session_id, p.term_id, p.amount, p.payment_type,
  p.payment_method, p.receipt_number, p.status, p.description, p.date, p.paystack_reference,
  p.paystack_subaccount_code, p.recorded_by, p.updated_at, p.is_dirty, p.reversed_at, p.reversal_reason,
  p.reconciled_at, p.reconciliation_ref,
  ${studentObject('p.student_id')} AS student,
  ${sessionObject('p.session_id')} AS session,
  ${termObject('p.term_id')} AS term,
  (SELECT json_object('id', i.id, 'totalAmount', i.total_amount, 'dueDate', i.due_date)
    FROM invoices i WHERE i.id = p.invoice_id) AS invoice,
  ${schoolOrTeacherRef('p.recorded_by')} AS recorded_by_resolved
FROM payments p
WHERE ${live('p')}`,
  },
  {
    name: 'student_payments',
    step: 105,
    select: `
SELECT s.id AS student_id, s.school_id, s.first_name, s.last_name, s.student_id AS student_number,
  (SELECT json_group_array(json_object('id', p.id, 'amount', p.amount, 'status', p.status, 'method', p.payment_method,
      'paymentDate', p.date, 'sessionId', p.session_id, 'termId', p.term_id, 'invoiceId', p.invoice_id))
    FROM payments p WHERE p.student_id = s.id AND ${live('p')}) AS payments,
  (SELECT count(*) FROM payments p WHERE p.student_id = s.id AND ${live('p')}) AS total_payments,
  (SELECT sum(p.amount) FROM payments p WHERE p.student_id = s.id AND ${live('p')} AND p.status = 'SUCCESSFUL') AS total_paid
FROM students s`,
  },
  {
    // Overdue compares due_date with datetime('now') as text on purpose: a
    // due time on day D turns overdue from day D+1, a bare date D during day D.
    name: 'invoices_with_details',
    step: 105,
    select: `
SELECT id, school_id, student_id, session_id, term_id, items, total_amount, due_date, created_by, updated_at,
  is_dirty, student, session, term, amount_paid, balance,
  CASE
    WHEN balance <= 0 THEN 'PAID'
    WHEN due_date IS NOT NULL AND due_date < datetime('now') AND balance > 0 THEN 'OVERDUE'
    WHEN amount_paid > 0 THEN 'PARTIALLY_PAID'
    ELSE 'UNPAID'
  END AS status
FROM (
  SELECT i.*, i.total_amount - i.amount_paid AS balance
  FROM (
    SELECT iv.id, iv.school_id, iv.student_id, iv.session_id, iv.term_id, iv.items, iv.total_amount, iv.due_date,
      iv.created_by, iv.updated_at, iv.is_dirty,
      ${studentObject('iv.student_id')} AS student,
      ${sessionObject('iv.session_id')} AS session,
      ${termObject('iv.term_id')} AS term,
      ${amountPaidOn('iv.id')} AS amount_paid
    FROM invoices iv
    WHERE ${live('iv')}
  ) i
)`,
  },
  {
    name: 'expenses_with_details',
    step: 105,
    select: `
SELECT ex.id, ex.school_id, ex.category, ex.amount, ex.date, ex.description, ex.payee, ex.session_id, ex.term_id,
  ex.recorded_by, ex.updated_at, ex.is_dirty,
  ${sessionObject('ex.session_id')} AS session,
  ${termObject('ex.term_id')} AS term,
  ${schoolOrTeacherRef('ex.recorded_by')} AS recorded_by_resolved
FROM expenses ex
WHERE ${live('ex')}`,
  },
  {
    name: 'scholarships_with_details',
    step: 105,
    select: `
SELECT sh.id, sh.school_id, sh.student_id, sh.name, sh.description, sh.type, sh.amount, sh.eligibility_criteria,
  sh.sponsor, sh.awarded_date, sh.expiration_date, sh.status, sh.revoked_at, sh.revoked_reason, sh.updated_at,
  sh.is_dirty,
  ${studentObject('sh.student_id')} AS student,
  CASE ${refModel('sh.awarded_by')}
    WHEN 'School' THEN (SELECT json_object('id', sc.id, 'name', sc.name, 'model', 'School')
                        FROM schools sc WHERE sc.id = ${refId('sh.awarded_by')})
    WHEN 'Staff' THEN COALESCE(
      (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name, 'model', 'Staff')
        FROM teachers x WHERE x.id = ${refId('sh.awarded_by')}),
      (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name, 'model', 'Staff')
        FROM non_teaching_staff x WHERE x.id = ${refId('sh.awarded_by')}))
    ELSE sh.awarded_by
  END AS awarded_by_resolved
FROM scholarships sh
WHERE ${live('sh')}`,
  },
  {
    name: 'facilities_with_details',
    step: 105,
    select: `
SELECT f.id, f.school_id, f.name, f.description, f.type, f.category, f.capacity, f.location, f.is_available,
  f.status, f.shared, f.group_name, f.updated_at, f.is_dirty, f._deleted, f.deleted_at, f.facility_availability,
  f.images, f.features, f.fixed_bookings,
  ${schoolObject('f.school_id')} AS school,
  (SELECT count(*) FROM events ev WHERE ev.facility_id = f.id) AS booking_count,
  (SELECT json_group_array(json_object('id', ub.id, 'title', ub.title, 'startDate', ub.start_date,
      'endDate', ub.end_date, 'startTime', ub.start_time, 'endTime', ub.end_time, 'type', ub.type))
    FROM (SELECT * FROM events ev WHERE ev.facility_id = f.id AND date(ev.start_date) >= date('now')
          ORDER BY ev.start_date LIMIT 10) ub) AS upcoming_bookings,
  (SELECT json_group_array(json_object('id', lg.id, 'issue', lg.issue, 'status', lg.status,
      'dateReported', lg.date_reported, 'resolutionNote', lg.resolution_note))
    FROM (SELECT * FROM maintenance_logs ml WHERE ml.item_id = f.id ORDER BY ml.date_reported DESC) lg) AS maintenance_logs,
  ${openMaintenanceCount('f.id')} AS open_maintenance_count
FROM facilities f`,
  },
  {
    name: 'equipment_with_units',
    step: 108,
    select: `
SELECT eq.id, eq.school_id, eq.name, eq.description, eq.is_grouped, eq.quantity, eq.type, eq.images, eq.updated_at,
  eq.is_dirty,
  (SELECT json_group_array(json_object('id', u.id, 'label', u.label, 'condition', u.condition, 'status', u.status,
      'isAvailable', u.is_available, 'location', u.location, 'assignedTo', u.assigned_to,
      'serialNumber', u.serial_number, 'lastUsed', u.last_used, 'image', u.image,
      'assignmentCount', (SELECT count(*) FROM equipment_assignments ea WHERE ${refId('ea.assigned_to')} = u.id),
      'lastAssignedAt', (SELECT max(ea.date_assigned) FROM equipment_assignments ea WHERE ${refId('ea.assigned_to')} = u.id),
      'openMaintenanceCount', ${openMaintenanceCount('u.id')}))
    FROM equipment_units u WHERE u.parent_id = eq.id) AS units,
  (SELECT count(*) FROM equipment_units u WHERE u.parent_id = eq.id) AS total_units,
  (SELECT sum(u.is_available = 1) FROM equipment_units u WHERE u.parent_id = eq.id) AS available_units,
  (SELECT sum(u.status = 'IN_USE') FROM equipment_units u WHERE u.parent_id = eq.id) AS in_use_units,
  (SELECT sum(u.status = 'UNDER_MAINTENANCE') FROM equipment_units u WHERE u.parent_id = eq.id) AS under_maintenance_units
FROM equipment eq`,
  },
  {
    name: 'equipment_assignments_with_details',
    step: 105,
    select: `
SELECT ea.id, ea.school_id, ea.equipment_id, ea.assigned_to, ea.assigned_to_model, ea.quantity, ea.date_assigned,
  ea.notes, ea.updated_at, ea.is_dirty,
  (SELECT json_object('id', eq.id, 'name', eq.name, 'type', eq.type, 'quantity', eq.quantity)
    FROM equipment eq WHERE eq.id = ea.equipment_id) AS equipment,
  CASE ea.assigned_to_model
    WHEN 'Teacher' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name, 'model', 'Teacher')
                         FROM teachers x WHERE x.id = ${refId('ea.assigned_to')})
    WHEN 'Student' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name, 'model', 'Student')
                         FROM students x WHERE x.id = ${refId('ea.assigned_to')})
    WHEN 'NonTeachingStaff' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name, 'model', 'NonTeachingStaff')
                         FROM non_teaching_staff x WHERE x.id = ${refId('ea.assigned_to')})
    WHEN 'ClassSection' THEN (SELECT json_object('id', x.id, 'section', x.section, 'model', 'ClassSection')
                         FROM class_sections x WHERE x.id = ${refId('ea.assigned_to')})
    ELSE ea.assigned_to
  END AS assigned_to_resolved
FROM equipment_assignments ea`,
  },
  {
    name: 'transportation_with_details',
    step: 105,
    select: `
SELECT v.id, v.school_id, v.name, v.registration_number, v.seating_capacity, v.route, v.status,
  v.last_inspection_date, v.odometer_reading, v.updated_at, v.is_dirty,
  (SELECT json_object('id', va.id, 'staffId', va.staff_id, 'firstName', sf.first_name, 'lastName', sf.last_name, 'role', va.role)
    FROM vehicle_assignments va LEFT JOIN staff sf ON sf.id = va.staff_id
    WHERE va.vehicle_id = v.id AND va.status = 'ACTIVE' AND va.role = 'DRIVER'
    ORDER BY va.start_date DESC LIMIT 1) AS active_driver,
  (SELECT json_group_array(json_object('id', va.id, 'staffId', va.staff_id, 'firstName', sf.first_name,
      'lastName', sf.last_name, 'role', va.role))
    FROM vehicle_assignments va LEFT JOIN staff sf ON sf.id = va.staff_id
    WHERE va.vehicle_id = v.id AND va.status = 'ACTIVE') AS active_assignments,
  (SELECT json_object('latitude', ${locationField('vm.location', 'latitude')}, 'longitude', ${locationField('vm.location', 'longitude')},
      'description', ${locationField('vm.location', 'description')}, 'event', vm.event, 'timestamp', vm.timestamp_val)
    FROM vehicle_movements vm WHERE vm.vehicle_id = v.id ORDER BY vm.timestamp_val DESC LIMIT 1) AS last_known_location,
  (SELECT json_object('id', tr.id, 'route', tr.route, 'startTime', tr.start_time, 'driverId', tr.driver_id)
    FROM trip_sessions tr WHERE tr.vehicle_id = v.id AND tr.status = 'IN_PROGRESS' LIMIT 1) AS current_trip,
  (SELECT count(*) FROM trip_sessions tr WHERE tr.vehicle_id = v.id AND tr.status = 'COMPLETED') AS completed_trip_count,
  (SELECT count(*) FROM trip_sessions tr WHERE tr.vehicle_id = v.id AND tr.status = 'IN_PROGRESS') AS active_trip_count,
  ${openMaintenanceCount('v.id')} AS open_maintenance_count
FROM transportation v`,
  },
  {
    name: 'trip_sessions_with_details',
    step: 105,
    select: `
SELECT tr.id, tr.school_id, tr.vehicle_id, tr.driver_id, tr.route, tr.purpose, tr.start_time, tr.end_time,
  tr.start_odometer, tr.end_odometer, tr.fuel_used, tr.passenger_count, tr.status, tr.issues_reported, tr.notes,
  tr.updated_at, tr.is_dirty,
  ${vehicleObject('tr.vehicle_id')} AS vehicle,
  ${staffName('tr.driver_id')} AS driver,
  CASE WHEN tr.start_odometer IS NOT NULL AND tr.end_odometer IS NOT NULL
       THEN max(tr.end_odometer - tr.start_odometer, 0) END AS distance
FROM trip_sessions tr`,
  },
  {
    name: 'vehicle_assignments_with_details',
    step: 105,
    select: `
SELECT va.id, va.school_id, va.vehicle_id, va.staff_id, va.role, va.start_date, va.end_date, va.status, va.notes,
  va.updated_at, va.is_dirty,
  ${vehicleObject('va.vehicle_id')} AS vehicle,
  ${staffName('va.staff_id')} AS staff
FROM vehicle_assignments va`,
  },
  {
    name: 'vehicle_movements_with_vehicle',
    step: 105,
    select: `
SELECT vm.id, vm.school_id, vm.vehicle_id, vm.event, vm.timestamp_val, vm.driver_id, vm.source, vm.location,
  vm.updated_at, vm.is_dirty,
  CASE WHEN v.id IS NULL THEN NULL
       ELSE json_object('id', v.id, 'registrationNumber', v.registration_number, 'seatingCapacity', v.seating_capacity,
         'route', v.route, 'status', v.status, 'driverId', v.driver_id) END AS vehicle,
  (SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name)
    FROM teachers te WHERE te.id = COALESCE(vm.driver_id, v.driver_id)) AS driver
FROM vehicle_movements vm
LEFT JOIN transportation v ON v.id = vm.vehicle_id`,
  },
  {
    name: 'library_books_with_details',
    step: 105,
    select: `
SELECT b.id, b.school_id, b.title, b.author, b.isbn, b.category, b.publisher, b.publication_year, b.total_copies,
  b.image, b.status, b.updated_at, b.is_dirty, b.currently_on_loan, b.borrow_count,
  max(b.total_copies - b.currently_on_loan, 0) AS available_copies,
  b.overdue_count
FROM (
  SELECT lb.*,
    (SELECT count(*) FROM book_loans bl WHERE bl.book_id = lb.id AND bl.status = 'BORROWED') AS currently_on_loan,
    (SELECT count(*) FROM book_loans bl WHERE bl.book_id = lb.id) AS borrow_count,
    (SELECT count(*) FROM book_loans bl WHERE bl.book_id = lb.id AND ${LOAN_OVERDUE}) AS overdue_count
  FROM library_books lb
) b`,
  },
  {
    name: 'book_loans_with_details',
    step: 106,
    select: `
SELECT bl.id, bl.school_id, bl.book_id, bl.date_borrowed, bl.due_date, bl.date_returned, bl.condition_on_return,
  bl.notes, bl.updated_at, bl.is_dirty,
  CASE WHEN ${LOAN_OVERDUE} THEN 'OVERDUE' ELSE bl.status END AS status,
  (SELECT json_object('id', lb.id, 'title', lb.title, 'author', lb.author, 'isbn', lb.isbn)
    FROM library_books lb WHERE lb.id = bl.book_id) AS book,
  CASE ${refModel('bl.borrower')}
    WHEN 'STUDENT' THEN (SELECT json_object('id', st.id, 'model', 'STUDENT', 'firstName', st.first_name,
                           'lastName', st.last_name, 'studentId', st.student_id)
                         FROM students st WHERE st.id = ${refId('bl.borrower')})
    WHEN 'STAFF' THEN (SELECT json_object('id', sf.id, 'model', 'STAFF', 'firstName', sf.first_name, 'lastName', sf.last_name)
                       FROM staff sf WHERE sf.id = ${refId('bl.borrower')} LIMIT 1)
  END AS borrower,
  CASE ${refModel('bl.issued_by')}
    WHEN 'STAFF' THEN (SELECT json_object('id', sf.id, 'model', 'STAFF', 'firstName', sf.first_name, 'lastName', sf.last_name)
                       FROM staff sf WHERE sf.id = ${refId('bl.issued_by')} LIMIT 1)
    WHEN 'SCHOOL' THEN json_object('id', ${refId('bl.issued_by')}, 'model', 'SCHOOL')
  END AS issued_by
FROM book_loans bl`,
  },
  {
    name: 'wards_with_details',
    step: 105,
    select: `
SELECT w.id, w.school_id, w.name, w.sex, w.warden_id, w.assistant_warden_ids, w.description, w.status, w.updated_at,
  w.is_dirty,
  ${staffName('w.warden_id')} AS warden,
  (SELECT count(*) FROM rooms r WHERE r.ward_id = w.id) AS total_rooms,
  (SELECT COALESCE(sum(r.capacity), 0) FROM rooms r WHERE r.ward_id = w.id) AS total_capacity,
  (SELECT count(*) FROM room_allocations ra WHERE ra.ward_id = w.id AND ra.status = 'ACTIVE') AS current_occupancy
FROM wards w`,
  },
  {
    name: 'rooms_with_details',
    step: 114,
    select: `
SELECT r.id, r.school_id, r.ward_id, r.room_number, r.floor, r.capacity, r.sex, r.status, r.notes, r.images,
  r.updated_at, r.is_dirty,
  ${wardObject('r.ward_id')} AS ward,
  (SELECT count(*) FROM room_allocations ra WHERE ra.room_id = r.id AND ra.status = 'ACTIVE') AS current_occupancy,
  (SELECT json_group_array(json_object('id', ra.id, 'studentId', ra.student_id, 'firstName', st.first_name,
      'lastName', st.last_name, 'dateAllocated', ra.date_allocated))
    FROM room_allocations ra LEFT JOIN students st ON st.id = ra.student_id
    WHERE ra.room_id = r.id AND ra.status = 'ACTIVE') AS occupants,
  ${openMaintenanceCount('r.id')} AS open_maintenance_count
FROM rooms r`,
  },
  {
    name: 'room_allocations_with_details',
    step: 105,
    select: `
SELECT ra.id, ra.school_id, ra.room_id, ra.ward_id, ra.student_id, ra.session_id, ra.date_allocated,
  ra.date_vacated, ra.status, ra.notes, ra.updated_at, ra.is_dirty,
  (SELECT json_object('id', r.id, 'roomNumber', r.room_number) FROM rooms r WHERE r.id = ra.room_id) AS room,
  ${wardObject('ra.ward_id')} AS ward,
  (SELECT json_object('id', st.id, 'firstName', st.first_name, 'lastName', st.last_name, 'studentId', st.student_id)
    FROM students st WHERE st.id = ra.student_id) AS student
FROM room_allocations ra`,
  },
  {
    name: 'duty_rosters_with_details',
    step: 105,
    select: `
SELECT d.id, d.school_id, d.ward_id, d.staff_id, d.duty_type, d.date, d.start_time, d.end_time, d.status, d.report,
  d.submitted_at, d.updated_at, d.is_dirty,
  ${wardObject('d.ward_id')} AS ward,
  ${staffName('d.staff_id')} AS staff
FROM duty_rosters d`,
  },
  {
    name: 'activity_schedules_with_details',
    step: 105,
    select: `
SELECT act.id, act.school_id, act.ward_id, act.title, act.type, act.description, act.date, act.start_time,
  act.end_time, act.conducted_by_id, act.status, act.report, act.submitted_at, act.updated_at, act.is_dirty,
  ${wardObject('act.ward_id')} AS ward,
  ${staffName('act.conducted_by_id')} AS conducted_by
FROM activity_schedules act`,
  },
  {
    name: 'award_assignments_with_details',
    step: 105,
    select: `
SELECT aa.id, aa.school_id, aa.award_id, aa.session_id, aa.term_id, aa.awardee, aa.updated_at, aa.is_dirty,
  (SELECT json_object('id', aw.id, 'title', aw.title, 'description', aw.description, 'category', aw.category)
    FROM awards aw WHERE aw.id = aa.award_id) AS award,
  ${sessionObject('aa.session_id')} AS session,
  ${termObject('aa.term_id')} AS term,
  CASE ${refModel('aa.awardee')}
    WHEN 'Student' THEN (SELECT json_object('id', x.id, 'studentId', x.student_id, 'firstName', x.first_name,
                           'lastName', x.last_name, 'image', x.image, 'model', 'Student')
                         FROM students x WHERE x.id = ${refId('aa.awardee')})
    WHEN 'Teacher' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name,
                           'image', x.image, 'model', 'Teacher')
                         FROM teachers x WHERE x.id = ${refId('aa.awardee')})
    WHEN 'NonTeachingStaff' THEN (SELECT json_object('id', x.id, 'firstName', x.first_name, 'lastName', x.last_name,
                           'image', x.image, 'model', 'NonTeachingStaff')
                         FROM non_teaching_staff x WHERE x.id = ${refId('aa.awardee')})
    ELSE aa.awardee
  END AS awardee_resolved
FROM award_assignments aa`,
  },
  {
    name: 'clubs_with_patron',
    step: 105,
    select: `
SELECT cl.id, cl.school_id, cl.name, cl.description, cl.category, cl.patron_id, cl.leader_id, cl.meeting_day,
  cl.meeting_time, cl.is_active, cl.max_members, cl.dues_amount, cl.dues_frequency, cl.member_ids, cl.achievements,
  cl.leadership_team, cl.membership, cl.updated_at, cl.is_dirty,
  (SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name, 'email', te.email)
    FROM teachers te WHERE te.id = cl.patron_id) AS patron,
  (SELECT json_object('id', st.id, 'firstName', st.first_name, 'lastName', st.last_name)
    FROM students st WHERE st.id = cl.leader_id) AS leader,
  ${jsonCount('cl.member_ids')} AS total_members,
  (SELECT count(*) FROM json_each(${jsonArrayOf('cl.membership')}) m
    WHERE json_extract(${jsonArrayOf('cl.membership')}, m.fullkey || '.status') = 'ACTIVE') AS active_member_count,
  (SELECT count(*) FROM json_each(${jsonArrayOf('cl.membership')}) m
    WHERE json_extract(${jsonArrayOf('cl.membership')}, m.fullkey || '.status') = 'PENDING') AS pending_member_count
FROM clubs cl`,
  },
  {
    name: 'vote_sessions_with_details',
    step: 105,
    select: `
SELECT vs.id, vs.school_id, vs.session_id, vs.term_id, vs.title, vs.description, vs.status, vs.decided_by,
  vs.initiated_by, vs.remarks, vs.applicable_to, vs.duration, vs.vote_session_model, vs.nominees, vs.result,
  vs.vote_records, vs.updated_at, vs.is_dirty,
  ${sessionObject('vs.session_id')} AS session,
  ${termObject('vs.term_id')} AS term
FROM vote_sessions vs`,
  },
];

/** One field of a JSON location object; NULL when the location is absent or malformed. */
function locationField(locationExpr: string, field: string): string {
  return `(CASE WHEN json_valid(${locationExpr}) THEN json_extract(${locationExpr}, '$.${field}') END)`;
}
