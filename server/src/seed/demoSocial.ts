/**
 * The demo school's social posts: the posts of its two published sports meets (last year's with its
 * reactions), a Cultural Day last week with two photo updates, a prize giving ahead with this term's
 * running class-captain poll attached, and a draft graduation post; one is boosted. A second school,
 * Hillcrest Academy, has one public post, which the demo school can open by id.
 */
import { DAY_MS } from '@qen/contract';
import { followMeet, SOCIAL_POSTS } from '../features/social/index.js';
import type { UploadStore } from '../features/uploads/uploadStore.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { picture } from './demoWebsite.js';

/** The second school's id is fixed, so its public post can be named in the demo's notes. */
export const DEMO_OTHER_SCHOOL_ID = 'a1b2c3d4e5f6a7b8c9d0e1f2';
export const DEMO_OTHER_SCHOOL_POST_ID = 'f2e1d0c9b8a7f6e5d4c3b2a1';

const dayAt = (today: Date, days: number) =>
  new Date(Math.floor(today.getTime() / DAY_MS) * DAY_MS + days * DAY_MS).toISOString();

const live = (storage: Storage, collection: string, schoolId: string) =>
  storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;

export function seedDemoSocial(storage: Storage, uploads: UploadStore, schoolId: string, today = new Date()): void {
  const post = (id: string, school: string, data: Record<string, unknown>) =>
    storage.saveDocument(SOCIAL_POSTS, id, school, {
      customTypeLabel: null,
      endDate: null,
      startTime: null,
      endTime: null,
      location: null,
      coverImage: null,
      reactionCount: 0,
      isBoosted: false,
      boostedAt: null,
      boostExpiresAt: null,
      updates: [],
      voteSessionIds: [],
      sportsMeetId: null,
      authorId: school,
      ...data,
    });

  // Each published meet announces itself with its own post.
  const meets = live(storage, 'sports_meets', schoolId).sort((a, b) =>
    String(a.data.startDate).localeCompare(String(b.data.startDate)),
  );
  meets.forEach((meet, i) => {
    const linkedPostId = followMeet(storage, meet, schoolId);
    storage.saveDocument('sports_meets', meet.id, schoolId, { ...meet.data, linkedPostId });
    const linked = linkedPostId ? storage.getRecord(SOCIAL_POSTS, linkedPostId) : null;
    if (linked)
      storage.saveDocument(SOCIAL_POSTS, linked.id, schoolId, { ...linked.data, reactionCount: [86, 14][i] ?? 0 });
  });

  const cover = picture(uploads, [106, 27, 154], 96, 'social-posts');
  const [dancers, stalls] = [
    [239, 108, 0],
    [0, 131, 143],
  ].map((colour) => picture(uploads, colour as [number, number, number], 96, 'social-posts'));
  post(newId(), schoolId, {
    title: 'Cultural Day',
    description: 'Students came dressed in their heritage and shared food, dance and music from every corner.',
    type: 'CULTURAL',
    isPublic: true,
    isPublished: true,
    startDate: dayAt(today, -6),
    location: 'School hall',
    coverImage: cover,
    reactionCount: 41,
    updates: [
      {
        id: newId(),
        media: dancers,
        caption: 'The JSS 2 dance troupe',
        postedAt: dayAt(today, -6),
        statusAtPost: 'LIVE',
      },
      { id: newId(), media: stalls, caption: 'Food stalls at lunch', postedAt: dayAt(today, -6), statusAtPost: 'LIVE' },
    ],
  });

  const poll = live(storage, 'vote_sessions', schoolId).find((s) => s.data.title === 'Class Captain — JSS 2');
  post(newId(), schoolId, {
    title: 'Prize Giving Day',
    description: 'Our end-of-term prize giving. Vote for the JSS 2 class captain before the day.',
    type: 'OTHER',
    customTypeLabel: 'Prize Giving',
    isPublic: false,
    isPublished: true,
    startDate: dayAt(today, 10),
    startTime: '10:00',
    endTime: '13:00',
    location: 'Assembly ground',
    reactionCount: 1,
    isBoosted: true,
    boostedAt: dayAt(today, -1),
    boostExpiresAt: dayAt(today, 10),
    voteSessionIds: poll ? [poll.id] : [],
  });
  post(newId(), schoolId, {
    title: 'SS 3 Graduation',
    description: 'Celebrating our graduating class with their families.',
    type: 'GRADUATION',
    isPublic: true,
    isPublished: false,
    startDate: dayAt(today, 60),
    location: 'School hall',
  });

  // Another school in the network, with a public post any school may open.
  storage.saveDocument('schools', DEMO_OTHER_SCHOOL_ID, DEMO_OTHER_SCHOOL_ID, {
    name: 'Hillcrest Academy',
    email: 'office@hillcrest.example',
    role: 'admin',
    isActive: true,
  });
  post(DEMO_OTHER_SCHOOL_POST_ID, DEMO_OTHER_SCHOOL_ID, {
    title: 'Hillcrest Science Fair',
    description: 'Projects from every class, open to visiting schools.',
    type: 'ACADEMIC_COMPETITION',
    isPublic: true,
    isPublished: true,
    startDate: dayAt(today, 14),
    location: 'Hillcrest main hall',
    reactionCount: 23,
  });
}
