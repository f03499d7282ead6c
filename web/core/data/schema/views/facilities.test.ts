import { beforeAll, describe, expect, it } from 'vitest';
import { dayFromToday, insertRows, json, useFreshDatabase, viewRow } from './testRows';

const db = useFreshDatabase();

describe('invoices_with_details', () => {
  let nextId = 0;
  async function invoiceWith(
    total: number,
    dueDate: string | null,
    payments: ReadonlyArray<{ amount: number; status?: string; _deleted?: number }>,
  ) {
    const id = `inv-${++nextId}`;
    await insertRows(db.handle, [
      ['invoices', { id, student_id: 'stu', total_amount: total, due_date: dueDate }],
      ...payments.map(
        (p, i) =>
          [
            'payments',
            { id: `${id}-pay-${i}`, student_id: 'stu', invoice_id: id, status: 'SUCCESSFUL', ...p },
          ] as const,
      ),
    ]);
    const row = await viewRow(db.handle, 'invoices_with_details', id);
    return { amountPaid: row?.amount_paid, balance: row?.balance, status: row?.status };
  }

  const past = `${dayFromToday(-3)}T12:00:00.000Z`;
  const future = `${dayFromToday(3)}T12:00:00.000Z`;

  it.each([
    ['overpaid: 10,000 with a payment of 12,000', 10_000, past, [{ amount: 12_000 }], 12_000, -2_000, 'PAID'],
    ['paid in full by two payments, although past due', 100, past, [{ amount: 30 }, { amount: 70 }], 100, 0, 'PAID'],
    ['part paid and past due', 100, past, [{ amount: 30 }], 30, 70, 'OVERDUE'],
    ['part paid and not yet due', 100, future, [{ amount: 30 }], 30, 70, 'PARTIALLY_PAID'],
    ['unpaid without a due date', 100, null, [], 0, 100, 'UNPAID'],
    ['unpaid and not yet due', 100, future, [], 0, 100, 'UNPAID'],
    [
      'paid only by a failed and a tombstoned payment',
      100,
      future,
      [
        { amount: 100, status: 'FAILED' },
        { amount: 100, _deleted: 1 },
      ],
      0,
      100,
      'UNPAID',
    ],
  ])('%s', async (_label, total, due, payments, amountPaid, balance, status) => {
    expect(await invoiceWith(total, due, payments)).toEqual({ amountPaid, balance, status });
  });

  it.each([
    // A due time on today's date is not yet past; a bare date of today already is.
    ['a due time later today', `${dayFromToday(0)}T23:59:59.000Z`, 'PARTIALLY_PAID'],
    ['a bare due date of today', dayFromToday(0), 'OVERDUE'],
    ['a due time yesterday', `${dayFromToday(-1)}T23:59:59.000Z`, 'OVERDUE'],
  ])('compares %s with the current time as text', async (_label, due, status) => {
    expect((await invoiceWith(100, due, [{ amount: 30 }])).status).toBe(status);
  });

  it('leaves tombstoned invoices out', async () => {
    await insertRows(db.handle, [['invoices', { id: 'inv-gone', student_id: 'stu', total_amount: 5, _deleted: 1 }]]);
    expect(await viewRow(db.handle, 'invoices_with_details', 'inv-gone')).toBeUndefined();
  });
});

describe('library loans', () => {
  beforeAll(async () => {
    const loan = (id: string, status: string, dueDate: string) =>
      [
        'book_loans',
        {
          id,
          book_id: 'book-2',
          status,
          due_date: dueDate,
          date_borrowed: dayFromToday(-20),
          borrower: JSON.stringify({ id: 'stu', model: 'STUDENT' }),
        },
      ] as const;
    await insertRows(db.handle, [
      ['library_books', { id: 'book-2', title: 'Things Fall Apart', total_copies: 2 }],
      loan('loan-yesterday', 'BORROWED', dayFromToday(-1)),
      loan('loan-today', 'BORROWED', dayFromToday(0)),
      loan('loan-later', 'BORROWED', `${dayFromToday(5)}T09:00:00.000Z`),
      loan('loan-returned', 'RETURNED', dayFromToday(-10)),
    ]);
  });

  it.each([
    ['due yesterday', 'loan-yesterday', 'OVERDUE'],
    ['due today', 'loan-today', 'BORROWED'],
    ['due later', 'loan-later', 'BORROWED'],
    ['returned late', 'loan-returned', 'RETURNED'],
  ])('a loan %s reads as %s', async (_label, id, status) => {
    expect((await viewRow(db.handle, 'book_loans_with_details', id))?.status).toBe(status);
  });

  it('keeps the stored status of an overdue loan', async () => {
    const [stored] = await db.handle.select(`SELECT status FROM book_loans WHERE id = 'loan-yesterday'`);
    expect(stored.status).toBe('BORROWED');
  });

  it('counts a book with 2 copies and 3 borrowed as none available, not −1', async () => {
    const book = await viewRow(db.handle, 'library_books_with_details', 'book-2');
    expect(book).toMatchObject({ currently_on_loan: 3, borrow_count: 4, available_copies: 0, overdue_count: 1 });
  });
});

describe('hostel occupancy', () => {
  beforeAll(async () => {
    await insertRows(db.handle, [
      ['wards', { id: 'ward-1', name: 'Amina House' }],
      ['rooms', { id: 'room-full', ward_id: 'ward-1', room_number: '101', capacity: 4 }],
      ['rooms', { id: 'room-empty', ward_id: 'ward-1', room_number: '102', capacity: 2 }],
      ['students', { id: 'occ-1', student_id: 'OCC-1', first_name: 'Halima', last_name: 'Sani' }],
      [
        'room_allocations',
        { id: 'al-1', room_id: 'room-full', ward_id: 'ward-1', student_id: 'occ-1', date_allocated: '2025-01-01' },
      ],
      [
        'room_allocations',
        {
          id: 'al-2',
          room_id: 'room-full',
          ward_id: 'ward-1',
          student_id: 'occ-2',
          date_allocated: '2025-01-01',
          status: 'VACATED',
        },
      ],
      [
        'room_allocations',
        {
          id: 'al-3',
          room_id: 'room-empty',
          ward_id: 'ward-1',
          student_id: 'occ-3',
          date_allocated: '2025-01-01',
          status: 'VACATED',
        },
      ],
    ]);
  });

  it('counts active allocations only', async () => {
    const full = await viewRow(db.handle, 'rooms_with_details', 'room-full');
    expect(full?.current_occupancy).toBe(1);
    expect(json(full?.occupants)).toEqual([
      { id: 'al-1', studentId: 'occ-1', firstName: 'Halima', lastName: 'Sani', dateAllocated: '2025-01-01' },
    ]);
    const empty = await viewRow(db.handle, 'rooms_with_details', 'room-empty');
    expect([empty?.current_occupancy, json(empty?.occupants)]).toEqual([0, []]);
    expect(await viewRow(db.handle, 'wards_with_details', 'ward-1')).toMatchObject({
      total_rooms: 2,
      total_capacity: 6,
      current_occupancy: 1,
    });
  });
});

describe('transport', () => {
  beforeAll(async () => {
    await insertRows(db.handle, [
      ['transportation', { id: 'bus-1', registration_number: 'LAG-123', seating_capacity: 30 }],
      ['teachers', { id: 'drv-old', first_name: 'Old', last_name: 'Driver', email: 'drv-old@school.test' }],
      [
        'non_teaching_staff',
        {
          id: 'drv-new',
          first_name: 'New',
          last_name: 'Driver',
          email: 'drv-new@school.test',
          role: 'Driver',
          role_category: 'TRANSPORT',
        },
      ],
      ['vehicle_assignments', { id: 'va-old', vehicle_id: 'bus-1', staff_id: 'drv-old', start_date: '2024-09-01' }],
      ['vehicle_assignments', { id: 'va-new', vehicle_id: 'bus-1', staff_id: 'drv-new', start_date: '2025-01-05' }],
      [
        'vehicle_assignments',
        { id: 'va-ended', vehicle_id: 'bus-1', staff_id: 'drv-old', start_date: '2025-06-01', status: 'ENDED' },
      ],
    ]);
  });

  it('takes the latest active driver assignment and lists all active ones', async () => {
    const bus = await viewRow(db.handle, 'transportation_with_details', 'bus-1');
    expect(json(bus?.active_driver)).toEqual({
      id: 'va-new',
      staffId: 'drv-new',
      firstName: 'New',
      lastName: 'Driver',
      role: 'DRIVER',
    });
    expect((json(bus?.active_assignments) as { id: string }[]).map((a) => a.id).sort()).toEqual(['va-new', 'va-old']);
  });

  it.each([
    ['a normal trip', 1000, 1042.5, 42.5],
    ['an end reading below the start', 1000, 990, 0],
    ['a trip still running', 1000, null, null],
  ])('gives %s its distance', async (label, start, end, distance) => {
    const id = `trip-${label.replace(/\W/g, '-')}`;
    await insertRows(db.handle, [
      [
        'trip_sessions',
        {
          id,
          vehicle_id: 'bus-1',
          driver_id: 'drv-new',
          start_time: '2025-02-01T07:00:00Z',
          start_odometer: start,
          end_odometer: end,
        },
      ],
    ]);
    expect((await viewRow(db.handle, 'trip_sessions_with_details', id))?.distance).toBe(distance);
  });
});

describe('equipment_with_units', () => {
  it('counts units by state, and gives NULL counts once the last unit is gone', async () => {
    await insertRows(db.handle, [
      ['equipment', { id: 'eq-1', name: 'Microscope' }],
      ['equipment_units', { id: 'u-1', parent_id: 'eq-1', status: 'IN_USE', is_available: 0 }],
      ['equipment_units', { id: 'u-2', parent_id: 'eq-1', status: 'AVAILABLE', is_available: 1 }],
      [
        'equipment_assignments',
        {
          id: 'ea-1',
          equipment_id: 'eq-1',
          assigned_to_model: 'Unit',
          quantity: 1,
          assigned_to: JSON.stringify({ id: 'u-1', model: 'EquipmentUnit' }),
          date_assigned: '2025-03-01',
        },
      ],
      [
        'maintenance_logs',
        {
          id: 'ml-1',
          item_type: 'EquipmentUnit',
          item_type_ref: 'EquipmentUnit',
          item_id: 'u-1',
          issue: 'Lens',
          status: 'PENDING',
        },
      ],
    ]);
    const item = await viewRow(db.handle, 'equipment_with_units', 'eq-1');
    expect(item).toMatchObject({ total_units: 2, available_units: 1, in_use_units: 1, under_maintenance_units: 0 });
    expect((json(item?.units) as { id: string }[]).find((u) => u.id === 'u-1')).toMatchObject({
      assignmentCount: 1,
      lastAssignedAt: '2025-03-01',
      openMaintenanceCount: 1,
    });

    await db.handle.execute(`DELETE FROM equipment_units WHERE parent_id = 'eq-1'`);
    expect(await viewRow(db.handle, 'equipment_with_units', 'eq-1')).toMatchObject({
      total_units: 0,
      available_units: null,
      in_use_units: null,
      under_maintenance_units: null,
      units: '[]',
    });
  });
});
