import type { UploadStore } from '../features/uploads/uploadStore.js';
import { publish, saveDraft } from '../features/website/websiteRecords.js';
import type { Storage } from '../storage/db.js';
import { rgbPng } from '../transport/png.js';
import { seedDemoWebsiteInbox } from './demoWebsiteInbox.js';

/** Colours of the demo pictures: two banners, then the album's six photos. */
const BANNERS: Array<[number, number, number]> = [
  [31, 78, 140],
  [224, 165, 38],
];
const PHOTOS: Array<[number, number, number]> = [
  [46, 125, 50],
  [198, 40, 40],
  [21, 101, 192],
  [106, 27, 154],
  [239, 108, 0],
  [0, 131, 143],
];

/** A small picture made here (a colour fading to white, with a band), so the demo ships no image file. */
export function picture(
  uploads: UploadStore,
  [r, g, b]: readonly [number, number, number],
  width: number,
  folder = 'website',
): string {
  const height = Math.round((width * 2) / 3);
  const bytes = rgbPng(width, height, (x, y) => {
    if (Math.abs(y - height / 2) < 2) return [255, 255, 255];
    const fade = x / width / 2;
    return [r + (255 - r) * fade, g + (255 - g) * fade, b + (255 - b) * fade].map(Math.round) as [
      number,
      number,
      number,
    ];
  });
  return uploads.save(folder, 'png', bytes);
}

const paragraphs = (...lines: string[]) => lines.map((line) => `<p>${line}</p>`).join('');

/**
 * The demo school's website: published with a tagline, two slides, the about page with three core
 * values and two leaders, the admission steps, one album of six photos and the extra page "School
 * Rules"; switched off, and a draft with one change not yet published (a new mission). Rich text is
 * plain paragraphs, as the editor itself writes them. Then what the site shows and has received
 * (`demoWebsiteInbox.ts`).
 */
export function seedDemoWebsite(storage: Storage, uploads: UploadStore, schoolId: string): void {
  const [banner1, banner2] = BANNERS.map((colour) => picture(uploads, colour, 96));
  saveDraft(
    storage,
    schoolId,
    {
      tagline: 'Learning with purpose since 1998',
      heroSlides: [
        {
          image: banner1,
          heading: 'Welcome to Mirevald Demo College',
          subheading: 'A caring day school in the heart of Ikeja.',
          ctaLabel: 'Apply now',
          ctaHref: '/admissions',
        },
        {
          image: banner2,
          heading: 'Interhouse Sports Day',
          subheading: 'Four houses, one field, a great day out.',
          ctaLabel: 'See the photos',
          ctaHref: '/gallery',
        },
      ],
      welcome: {
        name: 'Mrs Adaeze Okafor',
        title: 'Principal',
        photo: '',
        messageHtml: paragraphs('Thank you for visiting. Our doors are open: come and see us at work.'),
      },
      mission: 'To give every child a sound education and a good character.',
      vision: 'Young people who think clearly, work hard and serve their communities.',
      aboutHtml: paragraphs(
        'Mirevald Demo College is a co-educational secondary school in Ikeja, Lagos.',
        'Small classes, committed teachers and a busy life beyond the classroom.',
      ),
      historyHtml: paragraphs('Founded in 1998 with 40 students, the college now teaches over 300.'),
      coreValues: ['Integrity', 'Excellence', 'Service'],
      leadership: [
        { name: 'Mrs Adaeze Okafor', title: 'Principal', photo: '', bioHtml: '', order: 0 },
        { name: 'Mr Tunde Bakare', title: 'Vice Principal', photo: '', bioHtml: '', order: 1 },
      ],
      admissions: {
        isOpen: true,
        showFees: false,
        processHtml: paragraphs(
          '1. Fill in the application form on this website.',
          '2. Sit the entrance examination on the date we send you.',
          '3. Attend a short interview with a parent.',
        ),
        requirementsHtml: paragraphs('Birth certificate, last school report and two passport photographs.'),
      },
      gallery: [
        {
          title: 'Interhouse Sports Day',
          description: 'Our yearly sports day on the school field.',
          images: PHOTOS.map((colour, i) => ({ url: picture(uploads, colour, 48), caption: `Sports Day ${i + 1}` })),
        },
      ],
      sections: {
        showStats: true,
        showAcademics: true,
        showAdmissions: true,
        showFacilities: true,
        showGallery: true,
        showNews: true,
        showEvents: true,
        showSports: false,
        showPolicies: true,
        showAchievements: false,
        showResultChecker: false,
        showPortal: false,
      },
      contact: { email: '', phone: '', whatsapp: '+2348012345678', officeHours: 'Mon–Fri, 8am–4pm' },
      pages: [
        {
          title: 'School Rules',
          slug: '',
          bodyHtml: paragraphs('Be on time. Wear the full uniform. Respect everyone.'),
          inNav: true,
          order: 0,
        },
      ],
    },
    '',
  );
  publish(storage, schoolId);
  saveDraft(
    storage,
    schoolId,
    { mission: 'To give every child a sound education, a good character and a love of learning.' },
    '',
  );
  seedDemoWebsiteInbox(storage, schoolId, Date.now());
}
