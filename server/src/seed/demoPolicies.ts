import { PDFDocument, StandardFonts } from 'pdf-lib';
import { writeCategories } from '../features/policies/policyCategories.js';
import type { UploadStore } from '../features/uploads/uploadStore.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

/** The demo school's categories, in order; Staff is kept hidden from students and parents. */
export const DEMO_POLICY_CATEGORIES = [
  { name: 'Academic', isVisible: true, order: 0 },
  { name: 'Conduct', isVisible: true, order: 1 },
  { name: 'Safety', isVisible: true, order: 2 },
  { name: 'Staff', isVisible: false, order: 3 },
];

const TEXT_POLICIES: Array<[category: string, title: string, bodyHtml: string, isPublished: boolean]> = [
  [
    'Conduct',
    'Code of Conduct',
    '<h2>Our expectations</h2><p>Every student treats classmates, staff and visitors with respect.</p>' +
      '<ul><li>Arrive on time and ready to learn.</li><li>Use kind words; bullying is never accepted.</li>' +
      '<li>Care for school property.</li></ul>',
    true,
  ],
  [
    'Conduct',
    'Uniform and Appearance',
    '<p>The full school uniform is worn on school days and at school events. Hair is neat, and jewellery is ' +
      'limited to a wrist watch and plain stud earrings.</p>',
    true,
  ],
  [
    'Academic',
    'Homework and Assessment',
    '<p>Homework is set each weekday and due at the next lesson of the subject. Continuous assessment counts ' +
      'towards each term’s report; missed assessments are made up within one week with a note from home.</p>',
    true,
  ],
  [
    'Safety',
    'Fire Drill and Evacuation',
    '<ol><li>Leave the room in single file by the nearest exit.</li><li>Assemble on the sports field by ' +
      'class.</li><li>Class teachers call the register and report to the principal.</li></ol>',
    true,
  ],
  [
    'Staff',
    'Staff Leave Requests',
    '<p>Leave is requested from the principal at least two weeks ahead, except in an emergency. Cover for ' +
      'lessons is arranged with the head of department.</p>',
    false,
  ],
];

/** A one-page PDF of the anti-bullying policy, made here so the demo ships no binary file. */
async function antiBullyingPdf(): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.setTitle('Anti-Bullying Policy');
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const page = doc.addPage([595, 842]);
  const lines = [
    'Mirevald Demo College - Anti-Bullying Policy',
    '',
    'Bullying in any form, in person or online, is not tolerated.',
    'Students report bullying to any member of staff; every report is followed up within two school days.',
    'Parents are informed and a plan is agreed with the students involved.',
  ];
  lines.forEach((line, i) => page.drawText(line, { x: 50, y: 780 - i * 20, size: i === 0 ? 16 : 11, font }));
  return doc.save();
}

/**
 * The demo school's policies: four categories, five rich-text policies and one PDF policy whose
 * file is stored like an upload. The PDF's link is the server-relative path, as the seeding runs
 * before the server knows its own address; the page opens such a link on the school server.
 */
export async function seedDemoPolicies(storage: Storage, uploads: UploadStore, schoolId: string): Promise<void> {
  const pdf = await antiBullyingPdf();
  const pdfUrl = uploads.save('policies', 'pdf', pdf);
  storage.transaction(() => {
    writeCategories(storage, schoolId, DEMO_POLICY_CATEGORIES);
    const createdBy = { id: schoolId, model: 'School' };
    const put = (data: Record<string, unknown>) =>
      storage.saveDocument('policies', newId(), schoolId, { schoolId, school: schoolId, createdBy, ...data });
    TEXT_POLICIES.forEach(([category, title, bodyHtml, isPublished], i) =>
      put({ category, title, contentType: 'TEXT', bodyHtml, pdfUrl: null, pdfFileName: null, isPublished, order: i }),
    );
    put({
      category: 'Conduct',
      title: 'Anti-Bullying Policy',
      contentType: 'PDF',
      bodyHtml: null,
      pdfUrl,
      pdfFileName: 'Anti-Bullying Policy.pdf',
      isPublished: true,
      order: 2,
    });
  });
}
