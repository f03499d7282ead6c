import { lazy, Suspense } from 'react';
import type { RouteObject } from 'react-router-dom';
import { KitGallery } from './KitGallery';
import { VoiceTestPage } from './VoiceTestPage';

const FilesTestPage = lazy(() => import('./FilesTestPage').then((m) => ({ default: m.FilesTestPage })));
const BackupTestPage = lazy(() => import('./BackupTestPage').then((m) => ({ default: m.BackupTestPage })));
const RichTextTestPage = lazy(() => import('./RichTextTestPage').then((m) => ({ default: m.RichTextTestPage })));
const WidgetsTestPage = lazy(() => import('./WidgetsTestPage').then((m) => ({ default: m.WidgetsTestPage })));
const TeacherSubjectsTestPage = lazy(() =>
  import('./TeacherSubjectsTestPage').then((m) => ({ default: m.TeacherSubjectsTestPage })),
);
const IdCardCacheTestPage = lazy(() =>
  import('./IdCardCacheTestPage').then((m) => ({ default: m.IdCardCacheTestPage })),
);
const WhatsAppConsentTestPage = lazy(() =>
  import('./WhatsAppConsentTestPage').then((m) => ({ default: m.WhatsAppConsentTestPage })),
);
const EntranceCodesTestPage = lazy(() =>
  import('./EntranceCodesTestPage').then((m) => ({ default: m.EntranceCodesTestPage })),
);
const StaffEmailTestPage = lazy(() => import('./StaffEmailTestPage').then((m) => ({ default: m.StaffEmailTestPage })));
const QuestionImportTestPage = lazy(() =>
  import('./QuestionImportTestPage').then((m) => ({ default: m.QuestionImportTestPage })),
);
const GateOfficersTestPage = lazy(() =>
  import('./GateOfficersTestPage').then((m) => ({ default: m.GateOfficersTestPage })),
);
const ControlRoomTestPage = lazy(() =>
  import('./ControlRoomTestPage').then((m) => ({ default: m.ControlRoomTestPage })),
);
const LibraryCheckPage = lazy(() => import('./LibraryCheckPage').then((m) => ({ default: m.LibraryCheckPage })));

/**
 * Pages of the widget kit, the shared widgets, voice, backups, saving and printing, the page's libraries, rich text, the ID-card cache and the WhatsApp consent panel that the end-to-end
 * tests drive on their own.
 */
export const TEST_PAGES: readonly RouteObject[] = [
  { path: 'kit-gallery', element: <KitGallery /> },
  { path: 'voice-test', element: <VoiceTestPage /> },
  {
    path: 'backup-test',
    element: (
      <Suspense fallback={null}>
        <BackupTestPage />
      </Suspense>
    ),
  },
  {
    path: 'files-test',
    element: (
      <Suspense fallback={null}>
        <FilesTestPage />
      </Suspense>
    ),
  },
  {
    path: 'rich-text-test',
    element: (
      <Suspense fallback={null}>
        <RichTextTestPage />
      </Suspense>
    ),
  },
  {
    path: 'widgets-test',
    element: (
      <Suspense fallback={null}>
        <WidgetsTestPage />
      </Suspense>
    ),
  },
  {
    path: 'teacher-subjects-test',
    element: (
      <Suspense fallback={null}>
        <TeacherSubjectsTestPage />
      </Suspense>
    ),
  },
  {
    path: 'staff-email-test',
    element: (
      <Suspense fallback={null}>
        <StaffEmailTestPage />
      </Suspense>
    ),
  },
  {
    path: 'whatsapp-consent-test',
    element: (
      <Suspense fallback={null}>
        <WhatsAppConsentTestPage />
      </Suspense>
    ),
  },
  {
    path: 'id-card-cache-test',
    element: (
      <Suspense fallback={null}>
        <IdCardCacheTestPage />
      </Suspense>
    ),
  },
  {
    path: 'entrance-codes-test',
    element: (
      <Suspense fallback={null}>
        <EntranceCodesTestPage />
      </Suspense>
    ),
  },
  {
    path: 'question-import-test',
    element: (
      <Suspense fallback={null}>
        <QuestionImportTestPage />
      </Suspense>
    ),
  },
  {
    path: 'library-check',
    element: (
      <Suspense fallback={null}>
        <LibraryCheckPage />
      </Suspense>
    ),
  },
  {
    path: 'gate-officers-test',
    element: (
      <Suspense fallback={null}>
        <GateOfficersTestPage />
      </Suspense>
    ),
  },
  {
    path: 'control-room-test',
    element: (
      <Suspense fallback={null}>
        <ControlRoomTestPage />
      </Suspense>
    ),
  },
];
