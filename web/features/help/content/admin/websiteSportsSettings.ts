import type { FaqSource } from '../faqSource';

export const website: readonly FaqSource[] = [
  [
    'How do I link my school to its website?',
    'If your school already has a website, it can show what you publish here through an API key. Turn on Settings → Integration & API → Enable API access, regenerate the key, copy it and give it to whoever manages your website. The key only reads what you have made public.',
    [
      'Open Settings → Integration & API.',
      'Turn on Enable API access and click Save.',
      'Click Regenerate key and copy the key straight away; it is shown once.',
      'Give the key to your website manager.',
    ],
  ],
  [
    'Where do admission enquiries and contact messages from the website go?',
    "They arrive under School Website → Enquiries, each with the sender's details and message. You can reply, mark them handled, or turn an admission enquiry into an applicant.",
  ],
  [
    "What can I publish on the school's website?",
    'Pages such as About and Admissions, facilities, events, news and policies. Anything you mark as public in the website editor is shown.',
  ],
  [
    'How do I edit the website pages?',
    'Go to School Website, choose a page and edit its text and pictures in the editor. Click Publish to make the changes public.',
  ],
  [
    "Does the app host our school's website?",
    'The website editor gives you a simple school site. If you already have your own website, use the API key to show the same content there instead.',
  ],
  [
    'What are allowed origins?',
    "Allowed origins are the addresses of your own website that may call the API from visitors' browsers, such as https://www.yourschool.example. Calls from your website's server don't need one.",
  ],
  [
    'What is the webhook URL?',
    'A webhook is an address on your own website that the server can notify when you publish something, so the site can refresh. It is optional.',
  ],
  [
    'I lost the API key. What do I do?',
    'Regenerate it in Settings → Integration & API. The old key stops working straight away, so give the new one to your website manager.',
  ],
  [
    'How do I publish school policies?',
    'Add each policy under Policies with its text or a PDF, and mark it public to show it on the website.',
  ],
  [
    'Can I take a page off the website?',
    'Yes. Unpublish the page in the website editor; it stays saved so you can publish it again later.',
  ],
];

export const sports: readonly FaqSource[] = [
  [
    'How do I set up an interhouse sports meet?',
    'Go to Sports, create the meet with its date and venue, add the events (races, jumps, relays) and enter students for their houses. Officials then record results on the day.',
    [
      'Create the meet and its events.',
      'Enter students for each event, by house.',
      'Choose the officials who will record results.',
    ],
  ],
  [
    'How do I show the scores on a projector or TV?',
    'Open the meet and choose Scoreboard. It shows the house standings and latest results full screen and updates itself as officials enter results.',
  ],
  [
    'Who can enter results?',
    "Staff chosen as officials for the meet. They enter results from their own app, and each result is recorded with the official's name.",
  ],
  [
    'How are house points worked out at a meet?',
    'Each place earns the points set for the event, such as 5 for first, 3 for second and 1 for third. The totals add to the house standings and the House Cup.',
  ],
  [
    'Can I correct a result?',
    'Yes. Open the event and edit the result; the standings update and the change is recorded.',
  ],
  [
    'Can a student enter several events?',
    'Yes, as many as you allow. The entries screen warns when a student is entered in two events at the same time.',
  ],
  [
    'How do relay teams work?',
    'A relay entry is a team from one house. Add the runners to the team; the result counts once for the house.',
  ],
  [
    'Can parents see the results?',
    'Yes, when the meet is published to the feed or the website. Results appear as they are entered.',
  ],
  [
    'How do I print the results?',
    'Open the meet and choose Print results to make a PDF of every event and the final standings.',
  ],
  [
    'Does the scoreboard work offline?',
    'The scoreboard shows the results this computer has. Results entered on other devices appear once they have synced.',
  ],
];

export const settings: readonly FaqSource[] = [
  [
    'What does Security & Privacy control?',
    "The school's password policy (minimum length, special characters, two-factor sign-in) and its session and lockout rules, which the server applies to staff sign-ins. Your own password is changed in the same section.",
  ],
  [
    'How do I back up and restore our data?',
    "Settings → Backup & Restore. You can save an encrypted backup file protected by a passphrase, and the app also keeps its own rotating backups on this computer every day. Restoring replaces this computer's data with the backup's.",
    [
      'Open Settings → Backup & Restore.',
      'Choose Export backup, pick where to save it and enter a passphrase you will remember.',
      'To restore, choose Restore, pick the file and enter its passphrase.',
    ],
  ],
  [
    "How do I add the school's signature?",
    'Settings → Signature. You can draw it or upload a photo of it. It is printed on report cards and student ID cards. You need to be online.',
    [
      'To draw it, click Draw signature, sign in the box with your mouse, pen or finger, then click Use this signature.',
      'To upload it, sign in dark ink on plain white paper, take a photo, and click Upload a photo. The paper background is removed for you.',
      'The saved signature is shown in the white box. Draw or upload again to replace it, or click Remove.',
      "Teachers add their own signature in their Settings → Signature. A class teacher's signature is printed on their class's report cards when Report Preferences → Class teacher's signature is on.",
    ],
  ],
  [
    'Is my data encrypted?',
    'Yes. Sensitive records on this computer are encrypted with a key made from your password, and the key is forgotten after 15 minutes without use, when the app locks. Data travels to the server over an encrypted connection.',
  ],
  [
    'How do I change my password?',
    'Settings → Security & Privacy → Change Password. Enter your current password and the new one twice; the new one needs at least 8 characters. You need to be online.',
  ],
  [
    'Why did the app lock itself?',
    'After 15 minutes without use the app locks to protect your data. Enter your password to carry on; nothing you were doing is lost.',
  ],
  [
    'How do I sign out?',
    'Settings → Account → Sign out. If some changes have not reached the server yet, you are told how many first, because signing out clears this computer.',
  ],
  [
    'What does deleting the account do?',
    'It permanently removes all school data from the server and cannot be undone. You must type DELETE to confirm. Export a backup first if you might need the data.',
  ],
  [
    'What does "Show school details" do?',
    "It shows the school's e-mail and unique ID to other users, for example so teachers can sign up with the ID. Leave it off to keep them private.",
  ],
  [
    "How do I change the school's theme colour?",
    'Settings → Branding → Edit, then pick the colour under Theme color and click Save. The colour is used on printed documents such as report cards and ID cards.',
  ],
  [
    'Where do I set the newsletter frequency?',
    'Settings → System Configuration → Newsletter frequency: weekly, monthly or termly. Parent notifications must be on for newsletters to go out.',
  ],
  [
    'What are the Mobile App Settings?',
    'They decide whether the mobile app may be used, whether parents and students may sign in to it, whether a short PIN replaces the password, and how long a mobile sign-in lasts.',
  ],
  [
    'What does Data Management control?',
    "The server's own backups of your school's data (how often they are made) and how long old data is kept, and whether administrators may export school data.",
  ],
];
