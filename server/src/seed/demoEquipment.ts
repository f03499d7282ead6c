/**
 * The demo school's equipment, so the equipment pages have something to show: projectors,
 * microscopes and laptops tracked unit by unit in the laboratories and classrooms, a PA system,
 * footballs and a few other items counted by quantity; two units under maintenance with their open
 * issues, and an issue already resolved.
 */
import { DAY_MS } from '@qen/contract';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

interface DemoUnit {
  label: string;
  location: string;
  condition: string;
  status?: string;
  serialNumber?: string;
}

interface DemoItem {
  name: string;
  type: string;
  description: string;
  quantity: number;
  units?: DemoUnit[];
}

const microscopes: DemoUnit[] = Array.from({ length: 10 }, (_, i) => ({
  label: `Microscope ${String(i + 1).padStart(2, '0')}`,
  location: i < 6 ? 'Physics Laboratory' : 'Chemistry Laboratory',
  condition: ['EXCELLENT', 'GOOD', 'GOOD', 'FAIR'][i % 4],
  status: i === 3 ? 'UNDER_MAINTENANCE' : 'AVAILABLE',
  serialNumber: `MS-20${21 + (i % 3)}-${String(401 + i)}`,
}));

const laptops: DemoUnit[] = Array.from({ length: 6 }, (_, i) => ({
  label: `Laptop ${i + 1}`,
  location: 'ICT Room',
  condition: i === 5 ? 'POOR' : 'GOOD',
  status: i < 2 ? 'IN_USE' : 'AVAILABLE',
  serialNumber: `LT-5CD${String(7310 + i)}`,
}));

export const DEMO_EQUIPMENT: readonly DemoItem[] = [
  {
    name: 'Projector',
    type: 'Electronics',
    description: 'Ceiling and trolley projectors for lessons and assemblies.',
    quantity: 3,
    units: [
      { label: 'Projector A', location: 'Classroom Block A', condition: 'GOOD', serialNumber: 'EPS-X41-0192' },
      {
        label: 'Projector B',
        location: 'Classroom Block B',
        condition: 'FAIR',
        status: 'UNDER_MAINTENANCE',
        serialNumber: 'EPS-X41-0207',
      },
      { label: 'Projector C', location: 'Main Hall', condition: 'EXCELLENT', status: 'IN_USE' },
    ],
  },
  {
    name: 'Microscope',
    type: 'Laboratory',
    description: 'Compound light microscopes for biology practicals.',
    quantity: 10,
    units: microscopes,
  },
  {
    name: 'PA System',
    type: 'Electronics',
    description: 'Amplifier, two speakers and wireless microphones.',
    quantity: 1,
  },
  {
    name: 'Laptop',
    type: 'Electronics',
    description: 'Laptops for the computer studies classes.',
    quantity: 6,
    units: laptops,
  },
  { name: 'Football', type: 'Sports', description: 'Size 5 match and training balls.', quantity: 12 },
  { name: 'Bunsen Burner', type: 'Laboratory', description: 'Gas burners for chemistry practicals.', quantity: 15 },
  { name: 'First Aid Kit', type: 'Health', description: 'One in each block and one at the sports field.', quantity: 4 },
  { name: 'Digital Camera', type: 'Electronics', description: 'For school events; awaiting replacement.', quantity: 0 },
];

/** Seeds the demo equipment with its units and maintenance logs. */
export function seedDemoEquipment(put: Put, { schoolId, today }: { schoolId: string; today: Date }): void {
  const unitIds = new Map<string, string>();
  for (const item of DEMO_EQUIPMENT) {
    const { units = [], ...fields } = item;
    const parentId = put('equipment', { ...fields, isGrouped: units.length > 0, images: [] });
    for (const unit of units) {
      const status = unit.status ?? 'AVAILABLE';
      const id = put('equipment_units', {
        ...unit,
        status,
        isAvailable: status === 'AVAILABLE',
        parent: { id: parentId },
        school: { id: schoolId },
      });
      unitIds.set(unit.label, id);
    }
  }
  const daysAgo = (days: number) => new Date(today.getTime() - days * DAY_MS).toISOString();
  const log = (label: string, issue: string, days: number, extra: Record<string, unknown> = {}) => {
    const unitId = unitIds.get(label)!;
    put('maintenance_logs', {
      ref: { id: unitId, model: 'EquipmentUnit' },
      itemId: unitId,
      itemType: 'EquipmentUnit',
      issue,
      status: 'PENDING',
      dateReported: daysAgo(days),
      reportedBy: { id: schoolId, model: 'School' },
      school: { id: schoolId },
      ...extra,
    });
  };
  log('Projector B', 'Lamp flickers and dims after ten minutes', 3);
  log('Microscope 04', 'Fine focus knob slips', 6, { status: 'IN_PROGRESS' });
  log('Microscope 01', 'Stage clip missing', 40, { status: 'RESOLVED', resolutionNote: 'Clip replaced from spares.' });
}
