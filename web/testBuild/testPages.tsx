import { lazy, Suspense } from 'react';
import type { RouteObject } from 'react-router-dom';
import { KitGallery } from './KitGallery';
import { VoiceTestPage } from './VoiceTestPage';

const FilesTestPage = lazy(() => import('./FilesTestPage').then((m) => ({ default: m.FilesTestPage })));
const BackupTestPage = lazy(() => import('./BackupTestPage').then((m) => ({ default: m.BackupTestPage })));

/** Pages of the widget kit, voice, backups, saving and printing that the end-to-end tests drive on their own. */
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
];
